#pragma once
// Complex decimal numbers built on the real operations, with their undefined
// flag. Exactly real values stay exactly real: whenever an operand's imaginary
// part is exactly zero the real-only formula is used, so real computations in
// complex form give the digits of the real operations.

#include <cstdint>
#include <optional>
#include <string>

#include "df/real.h"

namespace df {

struct Complex {
  Real X;  // real part
  Real Y;  // imaginary part

  constexpr bool Good() const { return X.Good() && Y.Good(); }
  constexpr bool Bad() const { return !Good(); }
  constexpr bool Inf() const { return X.Inf() || Y.Inf(); }
  constexpr bool NaN() const { return X.NaN() || Y.NaN(); }
  constexpr bool ExactlyZero() const { return X.ExactlyZero() && Y.ExactlyZero(); }
  // X when Y is exactly zero (a NaN Y is not), else none.
  constexpr std::optional<Real> ExactlyReal() const {
    if (!Y.ExactlyZero()) return std::nullopt;
    return X;
  }

  // The standard texts of both parts joined by "|" ("+1E+0|-5E-1"); a
  // non-finite part is a programming error ("invalid argument").
  std::string String() const;

  // JSON form: one string holding String(). Writing a non-finite value fails
  // with "failed to encode decimal (complex)" and leaves out unchanged.
  [[nodiscard]] JsonError MarshalJSONTo(nlohmann::json& out) const;
  // Reads one JSON string "re|im"; "expect string" or "failed to decode
  // decimal (complex)" on failure, and then this value is left unchanged.
  [[nodiscard]] JsonError UnmarshalJSONFrom(const nlohmann::json& in);
};

constexpr Complex Real::Complex() const {
  return df::Complex{*this, Zero};
}

inline constexpr Complex ZeroC{Zero, Zero};
inline constexpr Complex OneC{One(), Zero};
inline constexpr Complex I{Zero, One()};
inline constexpr Complex NaN_C{NaN(), NaN()};

constexpr Complex ComplexXY(Real x, Real y) {
  return Complex{x, y};
}
constexpr Real Re(Complex z) {
  return z.X;
}
constexpr Real Im(Complex z) {
  return z.Y;
}

// The conjugate of a real is that real, imaginary part +0: a −0 would put a
// negative real below the cut of the argument and the logarithm.
constexpr Complex Conj(Complex z) {
  return Complex{z.X, z.Y.ExactlyZero() ? Zero : Negate(z.Y)};
}
constexpr Complex NegateC(Complex z) {
  return Complex{Negate(z.X), Negate(z.Y)};
}

Complex AddC(Complex a, Complex b, bool* flag);
inline Complex SubC(Complex a, Complex b, bool* flag) {
  return AddC(a, NegateC(b), flag);
}
// Each product and sum rounded separately; no scaling is needed.
Complex MulC(Complex a, Complex b, bool* flag);
// a/b; x/0 gives infinite parts without the flag. Parts beyond about 1E+3072
// are scaled down first where |b|² would overflow, so a finite quotient
// stays finite.
Complex DivC(Complex a, Complex b, bool* flag);
// The modulus; scaled like DivC where X² + Y² would overflow or underflow.
Real AbsC(Complex z, bool* flag);
// Atan2(Y, X), with an exactly zero Y read as +0: a negative real has the
// argument π, whatever the sign of its zero.
Real Arg(Complex z, bool* flag);
// {r·cos θ, r·sin θ}.
Complex ComplexPolar(Real r, Real theta, bool* flag);
Complex ExpC(Complex z, bool* flag);
// The principal logarithm {Log |z|, Arg z}; LogC(0) is undefined.
Complex LogC(Complex z, bool* flag);
// z^w: the real power when both are exactly real (so (−8)^0.5 is undefined
// rather than complex), else ExpC(w · LogC(z)).
Complex PowC(Complex z, Complex w, bool* flag);
// zⁿ; 0⁰ and (a value with an infinite part)⁰ are undefined: NaN_C.
Complex PowNC(Complex z, std::int32_t n, bool* flag);
// The squaring schedule of RepeatMul with MulC; n = −2147483648 is a
// programming error ("invalid argument").
Complex RepeatMulC(Complex z, std::int32_t n, bool* flag);

}  // namespace df
