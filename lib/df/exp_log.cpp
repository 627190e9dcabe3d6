// e^x and ln x within a unit of the 34th digit: computed in 192 bits and
// rounded once (df/wide.h). Arguments the library settles exactly (NaN,
// infinities, zeros, ln 1, e^x far past the range) stay with it.

#include <algorithm>
#include <cmath>

#include "df/elementary.h"
#include "df/library.h"
#include "df/wide_elementary.h"
#include "df/wide_tables.h"

namespace df {

namespace detail {

namespace {

// ln(1 + u) for |u| ≤ 2^-7: 2 atanh w for w = u / (2 + u), |w| ≤ 2^-8: the
// series in w^2 to 2^-150, its terms from w^10 on in binary64.
Wide log1pSmall(const Wide& u) {
  const Wide w = Div(u, Add(FromInt(2), u));
  const Wide w2 = Mul(w, w);
  const double x = ToDouble(w2);
  const double tail = ((1.0 / 17 * x + 1.0 / 15) * x + 1.0 / 13) * x + 1.0 / 11;
  // The odd reciprocals 1/(2k + 1), every other entry of kInverses.
  return Scaled(Mul(w, Horner(kInverses + 1, 2, 5, false, w2, tail)), 1);
}

}  // namespace

Wide LnOf(u128 c, int q) {
  const int lead = q + DigitCount(c) - 1;
  // Near 1 the value must keep its own digits, not the difference of two
  // large logarithms: u = c · 10^q - 1 exactly, from integers.
  if (q < 0 && q >= -38 && (lead == 0 || lead == -1)) {
    const u128 one = PowerOfTen(-q);
    const bool below = c < one;
    const u128 u = below ? one - c : c - one;
    if (u < one / 1024) return log1pSmall(FromDecimal(u, q, below));
  }
  // c = m · 2^b with m in [1, 2), m · r - 1 small for the table's r.
  Wide m = FromU128(c);
  const int b = m.e;
  m.e = 0;
  const int j = static_cast<int>((m.m[2] >> 56) & 0x7F);
  const Wide s = Sub(Mul(m, FromDouble(kLogReciprocals[j])), FromInt(1));
  const Wide whole = Add(Mul(FromInt(b), kLn2), Mul(FromInt(q), kLn10));
  return Add(whole, Add(kLogsOfReciprocals[j], log1pSmall(s)));
}

Real ExpOf(const Wide& z, bool negative) {
  const double zd = ToDouble(z);
  // e^14160 > 10^6149 overflows, e^-14240 < 10^-6184 is below every
  // subnormal.
  if (zd > 14160) return Inf(negative ? -1 : 1);
  if (zd < -14240) return negative ? Negate(Zero) : Zero;
  // z = E ln 10 + t with t in [0, ln 10), t = j/64 + s with |s| ≤ 1/128.
  const int E = static_cast<int>(std::floor(zd / 2.302585092994045684));
  const Wide t = Sub(z, Mul(FromInt(E), kLn10));
  const int j = std::clamp(static_cast<int>(std::floor(ToDouble(t) * 64 + 0.5)), 0, 150);
  const Wide s = Sub(t, Scaled(FromInt(j), -6));
  // e^s by its series, |s| ≤ 2^-7: the terms from s^10 on, below 2^-91,
  // in binary64, the sum to 2^-140.
  const double sd = ToDouble(s);
  double tail = 0;
  for (int k = 15; k >= 10; --k) tail = tail * sd + kInverseFactorialDoubles[k];
  Wide v = Mul(kExpSixtyFourths[j], Horner(kInverseFactorials, 1, 10, false, s, tail));
  v.neg = negative;
  return ToReal(v, E);
}

}  // namespace detail

Real Exp(Real x, bool* flag) {
  if (x.Bad() || x.ExactlyZero()) return detail::libraryExp(x, flag);
  const detail::Decimal d = detail::Decode(x);
  if (d.C == 0) return detail::libraryExp(x, flag);
  const int lead = d.Lead();
  // e^x = 1 + x for |x| < 10^-20, the square far below the 34th digit.
  if (lead < -20) return Add(One(), x, flag);
  if (lead > 4) return detail::libraryExp(x, flag);
  return detail::ExpOf(detail::FromDecimal(d.C, d.Q, d.Neg), false);
}

Real Log(Real x, bool* flag) {
  if (x.Bad() || x.Sign() <= 0 || ExactlyEqual(x, One())) return detail::libraryLog(x, flag);
  const detail::Decimal d = detail::Decode(x);
  if (d.C == 0) return detail::libraryLog(x, flag);
  return detail::ToReal(detail::LnOf(d.C, d.Q));
}

}  // namespace df
