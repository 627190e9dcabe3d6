#pragma once
// The text of numeric results as the command-line drivers write them:
// decimals in positional form with all their digits
// ("0.3333333333333333333333333333333333", "2", "1.5e-12" beyond the
// positional range), complex values as "1-2i", matrices as bracketed rows,
// then the unit as named units with exponents ("9.8 m s^-2").

#include <string>

#include "df/complex.h"
#include "df/real.h"
#include "ng/units/unit.h"
#include "ng/values/numeric.h"

namespace ng {

std::string RealText(df::Real x);
std::string ComplexText(const df::Complex& z);
// "" for the dimensionless or an absent unit.
std::string UnitText(const ng::Unit& unit);
// The first sample of the value and its unit; "no value" when it has none.
std::string NumericText(const ng::Numeric& v);

}  // namespace ng
