#include "qt/control_bindings.h"

#include <cmath>

namespace qt {

double roundDecimals(double value, int decimals) {
  // A spin box allows up to 323 decimals; past 15 a double has no digits
  // left to round, and 10^n itself soon overflows.
  if (decimals > 15) return value;
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const double scaled = value * scale;
  if (!std::isfinite(scaled)) return value;
  return std::round(scaled) / scale;
}

}  // namespace qt
