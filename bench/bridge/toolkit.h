#pragma once
// The toolkit for benchmarks: started once, offscreen.

#include <cstdlib>

#include "bridge/varnel.h"

namespace bridgebench {

inline void StartToolkit() {
  static const bool started = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_FONT_DPI", "96", 0);
    QtInit(nullptr);
    return true;
  }();
  (void)started;
}

}  // namespace bridgebench
