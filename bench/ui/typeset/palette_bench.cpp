// Making the font palette, as every change of the settings does.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "qt/toolkit.h"
#include "ui/typeset/fontpalette.h"

namespace {

// 20 raw fonts and 7 SVG renderers at size 20, then their release.
void BM_LoadFontPalette(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qt::Init();
  for (auto _ : state) {
    auto [pkg, dispose] = qt::CreatePkg();
    benchmark::DoNotOptimize(ui::LoadFontPalette(20, 1, std::nullopt, pkg));
    dispose();
  }
}
BENCHMARK(BM_LoadFontPalette)->Unit(benchmark::kMillisecond);

}  // namespace
