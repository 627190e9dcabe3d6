#include "df/complex.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "df/elementary.h"
#include "util/panic.h"

namespace df {

namespace {

Complex undefinedC(bool* flag) {
  if (flag != nullptr) *flag = true;
  return NaN_C;
}

// The biased exponent field of a finite datum; 0 is the bottom of the range,
// where a computed result may have lost digits to underflow.
int biasedExponent(Real x) {
  const std::uint64_t h = x.High();
  if ((h & 0x6000000000000000) == 0x6000000000000000) return static_cast<int>((h >> 47) & 0x3FFF);
  return static_cast<int>((h >> 49) & 0x3FFF);
}

// A k with |x| < 10^k for a finite nonzero x, at most one above the least:
// enough to bring the parts near 1 before they are squared.
int magnitudeExponent(Real x) {
  const std::uint64_t high = x.High() & 0x0001FFFFFFFFFFFF;
  const int width = high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(x.Low());
  constexpr int kBias = 6176;
  return biasedExponent(x) - kBias + (width * 1233 >> 12) + 1;  // 1233/4096 > log10 2
}

// The larger magnitude exponent of the nonzero parts of z (z not zero).
int magnitudeExponent(Complex z) {
  int k = std::numeric_limits<int>::min();
  if (!z.X.ExactlyZero()) k = magnitudeExponent(z.X);
  if (!z.Y.ExactlyZero()) k = std::max(k, magnitudeExponent(z.Y));
  return k;
}

// z × 10^−k, part by part; a part far below the other may underflow, which
// costs nothing at 34 digits.
Complex scaledDown(Complex z, int k) {
  return Complex{z.X.ScaleShift(-k, nullptr), z.Y.ScaleShift(-k, nullptr)};
}

// True when a finite computation's intermediate went beyond the exponent
// range, so that scaling gives a different, finite answer.
bool outOfRange(Real x) {
  return x.Bad() || biasedExponent(x) == 0;
}

// a / b for a b that is not real, by the textbook formula.
struct Quotient {
  Real d;
  Complex n;
};
Quotient quotient(Complex a, Complex b, bool* flag) {
  const Real d = Add(Mul(b.X, b.X, flag), Mul(b.Y, b.Y, flag), flag);
  return Quotient{d, MulC(a, Conj(b), flag)};
}

}  // namespace

Complex AddC(Complex a, Complex b, bool* flag) {
  return Complex{Add(a.X, b.X, flag), Add(a.Y, b.Y, flag)};
}

Complex MulC(Complex a, Complex b, bool* flag) {
  const auto ra = a.ExactlyReal(), rb = b.ExactlyReal();
  if (ra && rb) return Complex{Mul(*ra, *rb, flag), Zero};
  if (ra) return Complex{Mul(*ra, b.X, flag), Mul(*ra, b.Y, flag)};
  if (rb) return Complex{Mul(a.X, *rb, flag), Mul(a.Y, *rb, flag)};
  const Real re = Add(Mul(a.X, b.X, flag), Negate(Mul(a.Y, b.Y, flag)), flag);
  const Real im = Add(Mul(a.X, b.Y, flag), Mul(b.X, a.Y, flag), flag);
  return Complex{re, im};
}

Complex DivC(Complex a, Complex b, bool* flag) {
  const auto ra = a.ExactlyReal(), rb = b.ExactlyReal();
  if (rb && !ra) return Complex{Div(a.X, *rb, flag), Div(a.Y, *rb, flag)};
  if (rb && ra) return Complex{Div(*ra, *rb, flag), Zero};
  // A product that overflows may meet ∞ − ∞ on the way, which the scaled
  // path does not: record the flag only when this result is the answer.
  bool invalid = false;
  const Quotient q = quotient(a, b, &invalid);
  const bool rescale =
      a.Good() && b.Good() && (outOfRange(q.d) || outOfRange(q.n.X) || outOfRange(q.n.Y));
  if (!rescale) [[likely]] {
    if (invalid && flag != nullptr) *flag = true;
    return Complex{Div(q.n.X, q.d, flag), Div(q.n.Y, q.d, flag)};
  }
  // |b|² or a·b̄ left the exponent range: divide parts brought near 1 and
  // scale the quotient back, which overflows only when the answer does.
  const int kb = magnitudeExponent(b), ka = a.ExactlyZero() ? 0 : magnitudeExponent(a);
  const Quotient s = quotient(scaledDown(a, ka), scaledDown(b, kb), flag);
  const int shift = ka - kb;
  return Complex{Div(s.n.X, s.d, flag).ScaleShift(shift, flag),
                 Div(s.n.Y, s.d, flag).ScaleShift(shift, flag)};
}

Real AbsC(Complex z, bool* flag) {
  if (z.X.ExactlyZero()) return Abs(z.Y);
  if (z.Y.ExactlyZero()) return Abs(z.X);
  const Real sum = Add(Mul(z.X, z.X, flag), Mul(z.Y, z.Y, flag), flag);
  if (!(z.Good() && outOfRange(sum))) [[likely]]
    return Sqrt(sum, flag);
  const int k = magnitudeExponent(z);
  const Complex s = scaledDown(z, k);
  return Sqrt(Add(Mul(s.X, s.X, flag), Mul(s.Y, s.Y, flag), flag), flag).ScaleShift(k, flag);
}

Real Arg(Complex z, bool* flag) {
  return Atan2(z.Y.ExactlyZero() ? Zero : z.Y, z.X, flag);
}

Complex ComplexPolar(Real r, Real theta, bool* flag) {
  const Real x = Mul(r, Cos(theta, flag), flag);
  const Real y = Mul(r, Sin(theta, flag), flag);
  return Complex{x, y};
}

Complex ExpC(Complex z, bool* flag) {
  return ComplexPolar(Exp(z.X, flag), z.Y, flag);
}

Complex LogC(Complex z, bool* flag) {
  const Real modulus = Log(AbsC(z, flag), flag);
  return Complex{modulus, Arg(z, flag)};
}

Complex PowC(Complex z, Complex w, bool* flag) {
  const auto rz = z.ExactlyReal(), rw = w.ExactlyReal();
  if (rz && rw) return Complex{Pow(*rz, *rw, flag), Zero};
  return ExpC(MulC(w, LogC(z, flag), flag), flag);
}

Complex PowNC(Complex z, std::int32_t n, bool* flag) {
  if (n == 0 && (z.ExactlyZero() || z.Inf())) return undefinedC(flag);
  return RepeatMulC(z, n, flag);
}

Complex RepeatMulC(Complex z, std::int32_t n, bool* flag) {
  if (n < 0) {
    util::Assert(n != std::numeric_limits<std::int32_t>::min(), "invalid argument");
    return DivC(OneC, RepeatMulC(z, -n, flag), flag);
  }
  if (n == 0) return OneC;
  if (n == 1) return z;
  if (const auto r = z.ExactlyReal()) return Complex{RepeatMul(*r, n, flag), Zero};
  Complex result = OneC, base = z;
  for (bool first = true; n > 0; first = false, n >>= 1) {
    if (!first) base = MulC(base, base, flag);
    if (n & 1) result = MulC(result, base, flag);
  }
  return result;
}

}  // namespace df
