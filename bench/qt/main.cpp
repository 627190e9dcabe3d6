// Starts the toolkit once, offscreen unless the environment says otherwise,
// then runs the benchmarks.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "qt/toolkit.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_FONT_DPI", "96", 0);
  qt::Init();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  qt::Dispose();
  return 0;
}
