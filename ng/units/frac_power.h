#pragma once
// Decimal powers with fractional exponents: unit factors such as 10^(-9/2).

#include <cstdint>

#include "df/real.h"
#include "ng/store/frac64.h"

namespace ng {

// x^f by the decimal power of a rational exponent (df::PowF) with f's
// numerator and denominator; an undefined result sets the flag and is NaN.
df::Real PowF(df::Real x, Frac64 f, bool* undefined);

// 10^(a/b) with the fraction reduced first, as a decimal.
df::Real EF(std::int16_t a, std::int16_t b);

}  // namespace ng
