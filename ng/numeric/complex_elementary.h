#pragma once
// Complex forms of the real elementary functions, for the samples of numeric
// evaluation whose imaginary part is not zero. The inverse functions take the
// principal branches of the engine's own complex formulas
//   asin z = −i·log(√(1 − z²) + i·z)      acos z = −i·log(z + i·√(1 − z²))
//   atan z = log((1 + i·z) / (1 − i·z)) / (2i)
// but are computed in forms that do not cancel digits near 0 and near ±1.
// An exactly zero part, whatever its sign, is on the side of a cut that those
// formulas give, as the exact engine, which has no signed zero, does. Invalid
// operations set the undefined flag and give NaN parts.

#include "df/complex.h"

namespace ng {

// sinh y and cosh y of a real y; a series near 0 keeps sinh's digits.
struct SinhCosh {
  df::Real sinh;
  df::Real cosh;
};
SinhCosh sinhCosh(df::Real y, bool* flag);

// The principal square root (cut along the negative reals, which belong to
// the upper side).
df::Complex SqrtC(df::Complex z, bool* flag);
df::Complex SinC(df::Complex z, bool* flag);
df::Complex CosC(df::Complex z, bool* flag);
df::Complex TanC(df::Complex z, bool* flag);
df::Complex AsinC(df::Complex z, bool* flag);
df::Complex AcosC(df::Complex z, bool* flag);
df::Complex AtanC(df::Complex z, bool* flag);

}  // namespace ng
