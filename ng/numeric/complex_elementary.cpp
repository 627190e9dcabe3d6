#include "ng/numeric/complex_elementary.h"

#include "df/elementary.h"
#include "df/text.h"

namespace ng {

namespace {

using df::Complex;
using df::Real;

// Below 1 in magnitude the exponentials' difference would cancel digits; the
// series y^k / k! is below 10^-35 of the sum by k = 34.
constexpr int kSeriesTerms = 34;

Real half(Real x, bool* flag) {
  return df::Div(x, df::Two(), flag);
}

}  // namespace

SinhCosh sinhCosh(Real y, bool* flag) {
  if (df::Less(df::Abs(y), df::One())) {
    Real term = df::One(), s = df::Zero, c = df::One();
    for (int k = 1; k <= kSeriesTerms && !term.ExactlyZero(); ++k) {
      term = df::Div(df::Mul(term, y, flag), df::Number(k), flag);
      if (k % 2 == 1) {
        s = df::Add(s, term, flag);
      } else {
        c = df::Add(c, term, flag);
      }
    }
    return {s, c};
  }
  const Real e = df::Exp(y, flag);
  const Real r = df::Div(df::One(), e, flag);
  return {half(df::Sub(e, r, flag), flag), half(df::Add(e, r, flag), flag)};
}

Complex SqrtC(Complex z, bool* flag) {
  if (z.ExactlyZero()) return df::ZeroC;
  const Real r = df::AbsC(z, flag);
  if (z.X.Sign() >= 0) {
    const Real a = df::Sqrt(half(df::Add(r, z.X, flag), flag), flag);
    return Complex{a, half(df::Div(z.Y, a, flag), flag)};
  }
  Real b = df::Sqrt(half(df::Sub(r, z.X, flag), flag), flag);
  // An exactly zero imaginary part, of either sign, is on the upper side:
  // √−4 = 2i.
  if (z.Y.Sign() < 0) b = df::Negate(b);
  return Complex{half(df::Div(z.Y, b, flag), flag), b};
}

Complex SinC(Complex z, bool* flag) {
  const SinhCosh h = sinhCosh(z.Y, flag);
  return Complex{df::Mul(df::Sin(z.X, flag), h.cosh, flag),
                 df::Mul(df::Cos(z.X, flag), h.sinh, flag)};
}

Complex CosC(Complex z, bool* flag) {
  const SinhCosh h = sinhCosh(z.Y, flag);
  return Complex{df::Mul(df::Cos(z.X, flag), h.cosh, flag),
                 df::Negate(df::Mul(df::Sin(z.X, flag), h.sinh, flag))};
}

Complex TanC(Complex z, bool* flag) {
  // tan(x + iy) = (sin 2x + i sinh 2y) / (cos 2x + cosh 2y)
  const Real x2 = df::Add(z.X, z.X, flag), y2 = df::Add(z.Y, z.Y, flag);
  const SinhCosh h = sinhCosh(y2, flag);
  const Real s = df::Sin(x2, flag);
  if (h.cosh.Inf()) {
    // Far from the real axis tan is ±i to every digit.
    return Complex{s.Sign() < 0 ? df::Negate(df::Zero) : df::Zero,
                   y2.Sign() < 0 ? df::Negate(df::One()) : df::One()};
  }
  const Real d = df::Add(df::Cos(x2, flag), h.cosh, flag);
  return Complex{df::Div(s, d, flag), df::Div(h.sinh, d, flag)};
}

namespace {

// log(1 + t) without the cancellation of forming 1 + t: near 1, u − 1 is
// exact and carries the digits that 1 + t lost.
Real log1p(Real t, bool* flag) {
  const Real u = df::Add(df::One(), t, flag);
  static const Real kHalf = df::MustLoad("0.5");
  if (!df::Less(df::Abs(t), kHalf)) return df::Log(u, flag);
  const Real d = df::Sub(u, df::One(), flag);
  if (d.ExactlyZero()) return t;
  return df::Div(df::Mul(df::Log(u, flag), t, flag), d, flag);
}

Real hypot(Real a, Real b, bool* flag) {
  return df::AbsC(Complex{a, b}, flag);
}

bool negative(Real x) {
  return (x.High() & df::bits::kSign) != 0;
}

// The real parts of asin and acos and the common size of their imaginary
// parts at x + iy with x, y ≥ 0, after Hull, Fairgrieve and Tang: with
// r = |z + 1| and s = |z − 1|, A = (r + s)/2 ≥ 1 and B = x/A, asin z =
// asin B + i·log(A + √(A² − 1)); each quantity that would cancel (A − 1, and
// B near 1) is formed from differences computed without cancellation.
struct InverseSine {
  Real reAsin;
  Real reAcos;
  Real im;
};
InverseSine inverseSine(Real x, Real y, bool* flag) {
  const Real one = df::One();
  const Real r = hypot(df::Add(x, one, flag), y, flag);
  const Real s = hypot(df::Sub(x, one, flag), y, flag);
  const Real a = half(df::Add(r, s, flag), flag);
  const Real b = df::Div(x, a, flag);
  const Real y2 = df::Mul(y, y, flag);
  const Real apx = df::Add(a, x, flag);
  const Real rpx1 = df::Add(df::Add(r, x, flag), one, flag);
  const bool small = !df::Less(one, x);  // x ≤ 1
  // s + |1 − x|, and from it A − 1 as a sum of positive terms:
  // r − (1 + x) = y² / (r + 1 + x) and s − (1 − x) = y² / (s + 1 − x).
  const Real spx = df::Add(s, small ? df::Sub(one, x, flag) : df::Sub(x, one, flag), flag);
  const Real am1 =
      half(df::Add(df::Div(y2, rpx1, flag), small ? df::Div(y2, spx, flag) : spx, flag), flag);

  static const Real kNearOne = df::MustLoad("0.6417"), kLarge = df::MustLoad("1.5");
  InverseSine out;
  if (!df::Less(kNearOne, b)) {
    out.reAsin = df::Asin(b, flag);
    out.reAcos = df::Acos(b, flag);
  } else {
    // x / √(A² − x²) in a form without cancellation.
    Real d;
    if (small) {
      d = df::Sqrt(df::Mul(half(apx, flag), df::Add(df::Div(y2, rpx1, flag), spx, flag), flag),
                   flag);
    } else {
      d = df::Mul(
          y,
          df::Sqrt(half(df::Add(df::Div(apx, rpx1, flag), df::Div(apx, spx, flag), flag), flag),
                   flag),
          flag);
    }
    out.reAsin = df::Atan(df::Div(x, d, flag), flag);
    out.reAcos = df::Atan(df::Div(d, x, flag), flag);
  }
  if (!df::Less(kLarge, a)) {
    out.im =
        log1p(df::Add(am1, df::Sqrt(df::Mul(am1, df::Add(a, one, flag), flag), flag), flag), flag);
  } else {
    const Real root = df::Sqrt(df::Sub(df::Mul(a, a, flag), one, flag), flag);
    out.im = df::Log(df::Add(a, root, flag), flag);
  }
  return out;
}

Real withSignOf(Real magnitude, Real sign) {
  return negative(sign) ? df::Negate(magnitude) : magnitude;
}

// The imaginary part that decides the side of the cuts of asin and acos
// beyond ±1. An exactly zero one, of either sign, takes the side of the
// principal values of the engine's formulas (asin 2 = π/2 − 1.317i, acos 2 =
// 1.317i, asin −2 = −π/2 + 1.317i): below the cut right of 1, above the cut
// left of −1.
Real inverseSineSide(Complex z) {
  if (!z.Y.ExactlyZero()) return z.Y;
  return negative(z.X) ? df::One() : df::Negate(df::One());
}

}  // namespace

Complex AsinC(Complex z, bool* flag) {
  const InverseSine v = inverseSine(df::Abs(z.X), df::Abs(z.Y), flag);
  return Complex{withSignOf(v.reAsin, z.X), withSignOf(v.im, inverseSineSide(z))};
}

Complex AcosC(Complex z, bool* flag) {
  const InverseSine v = inverseSine(df::Abs(z.X), df::Abs(z.Y), flag);
  const Real re = negative(z.X) ? df::Sub(df::PI, v.reAcos, flag) : v.reAcos;
  return Complex{re, withSignOf(v.im, df::Negate(inverseSineSide(z)))};
}

Complex AtanC(Complex z, bool* flag) {
  // Re = atan2(2x, 1 − x² − y²) / 2, Im = log1p(4y / (x² + (1 − y)²)) / 4.
  // On the cuts of the imaginary axis beyond ±i an exactly zero real part, of
  // either sign, takes the side of the principal values: atan 2i = π/2 +
  // 0.549i, atan −2i = −π/2 − 0.549i.
  const Real y = z.Y, one = df::One();
  const Real x = !z.X.ExactlyZero() ? z.X : negative(y) ? df::Negate(df::Zero) : df::Zero;
  const Real x2 = df::Mul(x, x, flag);
  const Real re = half(df::Atan2(df::Add(x, x, flag),
                                 df::Mul(df::Sub(one, hypot(x, y, flag), flag),
                                         df::Add(one, hypot(x, y, flag), flag), flag),
                                 flag),
                       flag);
  const Real oneMinusY = df::Sub(one, y, flag);
  const Real q = df::Div(df::Mul(df::Number(4), y, flag),
                         df::Add(x2, df::Mul(oneMinusY, oneMinusY, flag), flag), flag);
  return Complex{re, df::Div(log1p(q, flag), df::Number(4), flag)};
}

}  // namespace ng
