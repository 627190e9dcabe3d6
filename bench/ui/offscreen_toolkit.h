#pragma once
// The toolkit of the benchmarks that paint or lay out: started once per
// program, on the offscreen platform unless the environment names one.

#include <stdlib.h>

#include "qt/toolkit.h"

namespace bench_ui {

inline void StartOffscreenToolkit() {
  static const bool started = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qt::Init();
    return true;
  }();
  (void)started;
}

}  // namespace bench_ui
