/*
 * Raises decimal reals to rational powers by handing a fraction's numerator and denominator to
 * df::PowF.
 */
#include "ng/units/frac_power.h"

#include "df/elementary.h"

namespace ng {

df::Real PowF(df::Real x, Frac64 f, bool* undefined) {
  return df::PowF(x, f.Num.V, f.Den.V, undefined);
}

df::Real EF(std::int16_t a, std::int16_t b) {
  return PowF(df::Ten, ReduceF(a, b), nullptr);
}

}  // namespace ng
