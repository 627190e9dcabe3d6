// Powers within a unit of the 34th digit. An integer power that the squaring
// schedule makes without rounding is that exact product, cohort and all;
// any other power is e^(y ln x) in 192 bits (df/wide.h), rounded once, since
// the schedule's roundings add up and the library's power is not that close.

#include <cmath>
#include <limits>
#include <optional>

#include "df/elementary.h"
#include "df/library.h"
#include "df/wide_elementary.h"
#include "util/panic.h"

namespace df {

namespace {

constexpr std::int32_t kMinInt32 = std::numeric_limits<std::int32_t>::min();

// |x|^y · (−1 when negative) for a finite x other than 0 and ±1.
Real accuratePower(Real x, const detail::Wide& y, bool negative) {
  const detail::Decimal d = detail::Decode(x);
  return detail::ExpOf(detail::Mul(y, detail::LnOf(d.C, d.Q)), negative);
}

// ±m^n · 10^shift for m > 0 near 1 and n ≠ 0, by squaring in 192
// bits: each product rounds by 2^-191, the squarings double the error, so
// the power carries about n · 2^-190, far below the 34th digit.
Real powerBySquaring(const detail::Wide& m, std::int64_t n, std::int64_t shift, bool negative) {
  std::uint64_t k = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  detail::Wide result = detail::FromInt(1), base = m;
  for (bool first = true; k > 0; first = false, k >>= 1) {
    if (!first) base = detail::Mul(base, base);
    if (k & 1) result = detail::Mul(result, base);
  }
  if (n < 0) result = detail::Div(detail::FromInt(1), result);
  result.neg = negative;
  return detail::ToReal(result, static_cast<int>(shift));
}

// |x| = m · 10^e for a finite non-zero x, e the multiple of `step` nearest
// log10 |x|, so that m is within [10^(-step/2), 10^(step/2)]: the powers
// of m then stay within the exponents of a Wide wherever the power of x is
// within the decimal range.
struct Scaled {
  detail::Wide m;
  std::int64_t exponent = 0;
};
Scaled decimalScaled(Real x, int step) {
  const detail::Decimal d = detail::Decode(x);
  const double digits = std::log10(static_cast<double>(d.C)) + d.Q;
  const auto e = static_cast<std::int64_t>(std::lround(digits / step)) * step;
  return Scaled{detail::FromDecimal(d.C, static_cast<int>(d.Q - e), false), e};
}

// The infinity or the zero of the given sign that |x|^power is when it
// leaves the decimal range, or none.
std::optional<Real> outOfRange(Real x, double power, bool negative) {
  const detail::Decimal d = detail::Decode(x);
  const double digits = std::log10(static_cast<double>(d.C)) + d.Q;
  const double lead = power * digits;
  if (lead > 6146) return Inf(negative ? -1 : 1);
  if (lead < -6180) return negative ? Negate(Zero) : Zero;
  return std::nullopt;
}

// ±|x|^n for a finite x other than 0 and ±1.
Real integerPower(Real x, std::int64_t n, bool negative) {
  if (const std::optional<Real> r = outOfRange(x, static_cast<double>(n), negative)) return *r;
  const Scaled s = decimalScaled(x, 1);
  return powerBySquaring(s.m, n, s.exponent * n, negative);
}

// Whether x^n for n ≥ 1 certainly has more than 34 digits: the digits of x
// without its trailing zeros, d of them, make at least n (d - 1) + 1.
bool surelyInexact(Real x, std::int64_t n) {
  const detail::Decimal d = detail::Decode(x);
  detail::u128 c = d.C;
  if (c == 0) return false;
  for (const int k : {16, 8, 4, 2, 1}) {
    const detail::u128 p = detail::PowerOfTen(k);
    while (c % p == 0) c /= p;
  }
  return c != 0 && n * (detail::DigitCount(c) - 1) >= 34;
}

// x^n by the squaring schedule for n ≥ 1, *inexact set when a product was
// rounded.
Real schedule(Real x, std::int32_t n, bool* inexact, bool* flag) {
  if (n == 1) return x;
  // Square and multiply from the lowest bit; the base is squared only before
  // a bit that follows the lowest, so nothing is squared past the highest.
  // The first product is One × x, exact, so an exact power stays exact.
  Real result = One(), base = x;
  for (bool first = true; n > 0; first = false, n >>= 1) {
    if (!first) base = detail::MulExact(base, base, inexact, flag);
    if (n & 1) result = detail::MulExact(result, base, inexact, flag);
  }
  return result;
}

// An exact integer y as an int32 other than −2147483648, or none.
std::optional<std::int32_t> integerExponent(Real y) {
  const detail::Decimal d = detail::Decode(y);
  if (d.Q < 0 && (d.Q < -38 || d.C % detail::PowerOfTen(-d.Q) != 0)) return std::nullopt;
  return y.Number();
}

// Whether the integer y (finite, integral) is odd.
bool oddInteger(Real y) {
  const detail::Decimal d = detail::Decode(y);
  if (d.Q > 0) return false;
  const detail::u128 whole = d.Q == 0 ? d.C : d.C / detail::PowerOfTen(-d.Q);
  return whole % 2 == 1;
}

}  // namespace

Real Pow(Real x, Real y, bool* flag) {
  if (x.ExactlyZero() && y.ExactlyZero()) return detail::undefined(flag);
  if ((x.Bad() || y.Bad()) && (ExactlyEqual(Abs(x), One()) || y.ExactlyZero()))
    return detail::undefined(flag);
  if (x.Bad() || y.Bad() || x.ExactlyZero() || y.ExactlyZero() || ExactlyEqual(x, One())) {
    return detail::libraryPow(x, y, flag);
  }
  if (const std::optional<std::int32_t> n = integerExponent(y)) return PowN(x, *n, flag);
  const detail::Decimal dy = detail::Decode(y);
  const bool integral = dy.Q >= 0;  // past 32 bits, so without a fraction
  // A negative x has real powers only to integers.
  if (x.Sign() < 0 && !integral) return detail::libraryPow(x, y, flag);
  const bool negative = x.Sign() < 0 && oddInteger(y);
  if (ExactlyEqual(Abs(x), One())) return negative ? Negate(One()) : One();
  const int lead = dy.Lead();
  // |y ln x| below 10^-35 rounds to 1; above 10^40 it is at least 10^6,
  // past the range, which the library settles.
  if (lead < -40) return negative ? Negate(One()) : One();
  if (lead > 40) return detail::libraryPow(x, y, flag);
  return accuratePower(Abs(x), detail::FromDecimal(dy.C, dy.Q, dy.Neg), negative);
}

Real PowN(Real x, std::int32_t n, bool* flag) {
  if (n == 0 && (x.ExactlyZero() || x.Inf())) return detail::undefined(flag);
  return RepeatMul(x, n, flag);
}

namespace {

// x^n for |n| ≥ 2 other than 2: the schedule where it may be exact, else the
// power by squaring. Out of line, so that the short cases stay short.
[[gnu::noinline]] Real powerOfInteger(Real x, std::int32_t n, bool* flag) {
  const std::int64_t magnitude = n < 0 ? -std::int64_t{n} : n;
  const bool finite = x.Good() && !x.ExactlyZero() && !ExactlyEqual(Abs(x), One());
  if (!finite || !surelyInexact(x, magnitude)) {
    bool inexact = false;
    Real r = schedule(x, static_cast<std::int32_t>(magnitude), &inexact, flag);
    if (n < 0) r = detail::DivExact(One(), r, &inexact, flag);
    if (!inexact || !finite) return r;
  }
  return integerPower(x, n, x.Sign() < 0 && n % 2 != 0);
}

// x^(p/q) for q other than 1.
[[gnu::noinline]] Real powerOfFraction(Real x, std::int32_t p, std::int32_t q, bool* flag) {
  if (q == 2) {
    // The square root first where it is exact, so that 9^(3/2) is 27.
    bool inexact = false;
    const Real root = detail::SqrtExact(x, &inexact, flag);
    if (!inexact || root.Bad() || x.ExactlyZero() || ExactlyEqual(x, One())) {
      return PowN(root, p, flag);
    }
    // x = m 10^e with e even: √m to the p, times 10^(e p / 2).
    if (const std::optional<Real> r = outOfRange(x, p / 2.0, false)) return *r;
    const Scaled s = decimalScaled(x, 2);
    return powerBySquaring(detail::Sqrt(s.m), p, s.exponent / 2 * p, false);
  }
  // An odd positive q has a real root of a negative x: take it of |x| and
  // give the result the sign (−1)^p.
  const bool fold = q % 2 == 1 && x.Sign() < 0;
  if (fold) x = Negate(x);
  if (x.Bad() || x.ExactlyZero() || x.Sign() < 0) {
    const Real r = Pow(x, Div(Number(p), Number(q), flag), flag);
    return fold && p % 2 != 0 ? Negate(r) : r;
  }
  const bool negative = fold && p % 2 != 0;
  if (ExactlyEqual(x, One())) return negative ? Negate(One()) : One();
  return accuratePower(x, detail::Div(detail::FromInt(p), detail::FromInt(q)), negative);
}

}  // namespace

Real RepeatMul(Real x, std::int32_t n, bool* flag) {
  util::Assert(n != kMinInt32, "invalid argument");
  if (n == 0) return One();
  if (n == 1) return x;
  // One operation, rounded once.
  if (n == 2) return Mul(x, x, flag);
  if (n == -1) return Div(One(), x, flag);
  return powerOfInteger(x, n, flag);
}

Real PowF(Real x, std::int32_t p, std::int32_t q, bool* flag) {
  if (q == 1) return PowN(x, p, flag);
  util::Assert(p != kMinInt32 && q != kMinInt32, "invalid argument");
  return powerOfFraction(x, p, q, flag);
}

}  // namespace df
