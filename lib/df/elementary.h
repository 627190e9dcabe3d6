#pragma once
// Elementary functions and powers of decimal reals, with the cases declared
// undefined beyond the library's own (flag set, NaN returned). Overflow and
// poles (Log(0) = −∞) do not set the flag.

#include <cstdint>

#include "df/real.h"

namespace df {

Real Exp(Real x, bool* flag);
Real Log(Real x, bool* flag);  // natural logarithm
Real Sin(Real x, bool* flag);  // radians
Real Cos(Real x, bool* flag);
Real Tan(Real x, bool* flag);
Real Asin(Real x, bool* flag);
Real Acos(Real x, bool* flag);
Real Atan(Real x, bool* flag);
// The angle of the point (x, y); (0, 0) and (±∞, ±∞) are undefined, a NaN
// operand gives NaN without the flag.
Real Atan2(Real y, Real x, bool* flag);

// x^y; 0⁰, 1^±∞, (−1)^±∞, 1^NaN, ∞⁰ and NaN⁰ are undefined, and so is a
// negative x with a non-integer y. 0 to a negative power is +∞.
Real Pow(Real x, Real y, bool* flag);
// xⁿ by repeated multiplication; 0⁰ and ∞⁰ are undefined, NaN⁰ is 1. Exact
// whenever the exact power fits in 34 digits.
Real PowN(Real x, std::int32_t n, bool* flag);
// The squaring schedule behind PowN: RepeatMul(x, 1) is x itself, cohort
// kept; n = −2147483648 is a programming error ("invalid argument").
Real RepeatMul(Real x, std::int32_t n, bool* flag);
// x^(p/q), q ≠ 0. q = 2 takes the square root first (so PowF(9, 3, 2) = 27
// exactly); a negative x with an odd positive q gives the real root with the
// sign (−1)^p. p or q = −2147483648 is a programming error.
Real PowF(Real x, std::int32_t p, std::int32_t q, bool* flag);

}  // namespace df
