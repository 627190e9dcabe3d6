// atan, asin, acos and the angle of a point within a unit of the 34th
// digit: all through the arc tangent in 192 bits, with 1 - x and 1 + x taken
// exactly from the digits near |x| = 1, and rounded once.

#include "df/elementary.h"
#include "df/library.h"
#include "df/wide_elementary.h"
#include "df/wide_tables.h"

namespace df {

namespace detail {

namespace {

// atan a for 0 ≤ a ≤ 1: atan(j/64) + atan w, w = (a - j/64) / (1 + a j/64),
// |w| ≤ 2^-7: the series in w^2 to 2^-140, its terms from w^14 on in
// binary64.
Wide arctanUnit(const Wide& a) {
  const int j = static_cast<int>(ToDouble(a) * 64 + 0.5);
  const Wide c = Scaled(FromInt(j), -6);
  const Wide w = Div(Sub(a, c), Add(FromInt(1), Mul(a, c)));
  const Wide w2 = Mul(w, w);
  const double x = ToDouble(w2);
  const double tail = ((-1.0 / 21 * x + 1.0 / 19) * x - 1.0 / 17) * x + 1.0 / 15;
  return Add(kAtanSixtyFourths[j], Mul(w, Horner(kInverses + 1, 2, 7, true, w2, tail)));
}

}  // namespace

Wide ArctanOf(const Wide& a) {
  if (a.Zero()) return a;
  if (ToDouble(a) <= 1) return arctanUnit(a);
  return Sub(kHalfPi, arctanUnit(Div(FromInt(1), a)));
}

}  // namespace detail

namespace {

using detail::Wide;

Real halfPi(bool negative) {
  return detail::ToReal(negative ? detail::Negated(detail::kHalfPi) : detail::kHalfPi);
}

// 1 - x and 1 + x for |x| < 1: from integers when |x| ≥ 1/2, where one of
// them loses the leading digits of x.
struct OneMinusPlus {
  Wide minus, plus;
};
OneMinusPlus oneMinusPlus(const detail::Decimal& d) {
  const Wide x = detail::FromDecimal(d.C, d.Q, d.Neg);
  if (d.Lead() < -1 || detail::ToDouble(detail::Magnitude(x)) < 0.5) {
    return {detail::Sub(detail::FromInt(1), x), detail::Add(detail::FromInt(1), x)};
  }
  // |x| = c 10^q with q ≥ -34: 1 ∓ |x| = (10^-q ∓ c) 10^q.
  const detail::u128 one = detail::PowerOfTen(-d.Q);
  const Wide below = detail::FromDecimal(one - d.C, d.Q, false);
  const Wide above = detail::FromDecimal(one + d.C, d.Q, false);
  return d.Neg ? OneMinusPlus{above, below} : OneMinusPlus{below, above};
}

}  // namespace

Real Atan(Real x, bool* flag) {
  if (x.NaN() || x.ExactlyZero()) return detail::libraryAtan(x, flag);
  if (x.Inf()) return halfPi(x.Sign() < 0);
  const detail::Decimal d = detail::Decode(x);
  if (d.C == 0) return detail::libraryAtan(x, flag);
  const int lead = d.Lead();
  // atan x = x - x^3/3 and π/2 - 1/x: the other terms far below the 34th
  // digit.
  if (lead < -20) return x;
  if (lead > 36) return halfPi(d.Neg);
  Wide a = detail::ArctanOf(detail::FromDecimal(d.C, d.Q, false));
  a.neg = d.Neg;
  return detail::ToReal(a);
}

Real Asin(Real x, bool* flag) {
  if (x.Bad() || x.ExactlyZero() || Greater(Abs(x), One())) return detail::libraryAsin(x, flag);
  const detail::Decimal d = detail::Decode(x);
  if (d.C == 0) return detail::libraryAsin(x, flag);
  if (ExactlyEqual(Abs(x), One())) return halfPi(d.Neg);
  if (d.Lead() < -20) return x;
  // asin x = atan(x / √((1 - x)(1 + x))).
  const OneMinusPlus o = oneMinusPlus(d);
  const Wide root = detail::Sqrt(detail::Mul(o.minus, o.plus));
  Wide a = detail::ArctanOf(detail::Div(detail::FromDecimal(d.C, d.Q, false), root));
  a.neg = d.Neg;
  return detail::ToReal(a);
}

Real Acos(Real x, bool* flag) {
  if (x.Bad() || Greater(Abs(x), One()) || ExactlyEqual(x, One())) {
    return detail::libraryAcos(x, flag);
  }
  if (x.ExactlyZero()) return halfPi(false);
  if (ExactlyEqual(x, Negate(One()))) return detail::ToReal(detail::kPi);
  const detail::Decimal d = detail::Decode(x);
  if (d.C == 0) return halfPi(false);
  // π/2 - x, x below half a unit of the 34th digit of π/2.
  if (d.Lead() < -40) return halfPi(false);
  // acos x = 2 atan √((1 - x)/(1 + x)).
  const OneMinusPlus o = oneMinusPlus(d);
  const Wide a = detail::ArctanOf(detail::Sqrt(detail::Div(o.minus, o.plus)));
  return detail::ToReal(detail::Scaled(a, 1));
}

Real Atan2(Real y, Real x, bool* flag) {
  if (y.ExactlyZero() && x.ExactlyZero()) return detail::undefined(flag);
  if (y.Inf() && x.Inf()) return detail::undefined(flag);
  if (y.Bad() || x.Bad() || y.ExactlyZero() || x.ExactlyZero()) {
    return detail::libraryAtan2(y, x, flag);
  }
  const detail::Decimal dy = detail::Decode(y), dx = detail::Decode(x);
  if (dy.C == 0 || dx.C == 0) return detail::libraryAtan2(y, x, flag);
  const int apart = dy.Lead() - dx.Lead();
  // |y/x| below 10^-40: y/x itself, or ±π; above 10^40: ±π/2.
  if (apart < -40) {
    if (!dx.Neg) return Div(y, x, flag);
    return detail::ToReal(dy.Neg ? detail::Negated(detail::kPi) : detail::kPi);
  }
  if (apart > 40) return halfPi(dy.Neg);
  // The ratio of the coefficients times the power of ten between them.
  const Wide ratio =
      detail::Div(detail::FromDecimal(dy.C, dy.Q - dx.Q, false), detail::FromU128(dx.C));
  Wide a = detail::ArctanOf(ratio);
  if (dx.Neg) a = detail::Sub(detail::kPi, a);
  a.neg = dy.Neg;
  return detail::ToReal(a);
}

}  // namespace df
