#pragma once
// Internal to the package: the cores of the decimal elementary functions on
// 192-bit values, shared by the functions and the powers.

#include "df/real.h"
#include "df/wide.h"

namespace df::detail {

// ln(c · 10^q) for c · 10^q > 0 other than 1, to about 2^-180 of its value.
Wide LnOf(u128 c, int q);
// ±e^z rounded to 34 digits (±infinity or a zero past the range).
Real ExpOf(const Wide& z, bool negative);
// atan a for a ≥ 0.
Wide ArctanOf(const Wide& a);

}  // namespace df::detail
