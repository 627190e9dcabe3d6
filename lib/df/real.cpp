#include "df/real.h"

#include <limits>

namespace df {

Real Clamp(Real x, Real low, Real high) {
  if (x.NaN()) return NaN();
  if (x.Inf()) return x.Sign() < 0 ? low : high;
  if (Less(x, low)) return low;
  if (Greater(x, high)) return high;
  return x;
}

double Real::Float64() const {
  return intoFloat64(*this).value_or(0.0);
}

std::optional<std::int32_t> Real::Number() const {
  const auto n = intoInt32Exact(*this);
  // −2147483648 has no negation in 32 bits, so engine integers exclude it.
  if (n == std::numeric_limits<std::int32_t>::min()) return std::nullopt;
  return n;
}

}  // namespace df
