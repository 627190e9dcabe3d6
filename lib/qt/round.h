#pragma once
// Program coordinates are doubles, the bridge's widget geometry whole
// pixels: values going there are rounded half away from zero.

#include <cmath>

namespace qt {

// lround, not nearbyint(x + 0.5): 0.49999999999999994 + 0.5 rounds up to 1.
inline int Round(double v) {
  return static_cast<int>(std::lround(v));
}

}  // namespace qt
