// Drawing through the bridge: scoped painter settings, whole-picture
// exports and text measurement.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "qt/glyph_run.h"
#include "qt/image_output.h"
#include "qt/painter.h"
#include "qt/text_services.h"

namespace {

const std::string& dejaVuSans() {
  static const std::string bytes = [] {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

// 10,000 pen colours set on one scope, then its disposal, on a PNG surface.
void BM_PainterScopedSetters(benchmark::State& state) {
  for (auto _ : state) {
    qt::PaintPNG(16, 16, [](qt::Painter p) {
      auto [pkg, dispose] = qt::CreatePkg();
      for (int i = 0; i < 10000; ++i) {
        p.SetStrokeColor({static_cast<std::uint8_t>(i), 0, 0, 0}, pkg);
      }
      dispose();
    });
  }
}
BENCHMARK(BM_PainterScopedSetters)->Unit(benchmark::kMillisecond);

// A 600 × 200 picture of 100 glyph runs of 11 glyphs each, as an expression
// export draws it.
void drawRuns(qt::Painter p) {
  static qt::CreatedPkg fonts = qt::CreatePkg();  // lives for the whole run
  static const qt::RawFont font = qt::CreateRawFont(dejaVuSans(), 20, fonts.pkg);
  auto [pkg, dispose] = qt::CreatePkg();
  p.SetStrokeColor({0, 0, 0, 0}, pkg);
  for (int i = 0; i < 100; ++i) {
    const qt::GlyphRun run = qt::CreateGlyphRun("x+y=z·(a-b)", font, pkg);
    p.DrawGlyphRun(10 + (i % 4) * 145, 20 + (i / 4) * 7.5, run);
  }
  dispose();
}

void BM_PaintPNGExport(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(qt::PaintPNG(600, 200, drawRuns));
}
BENCHMARK(BM_PaintPNGExport)->Unit(benchmark::kMillisecond);

void BM_PaintSVGExport(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(qt::PaintSVG(600, 200, drawRuns));
}
BENCHMARK(BM_PaintSVGExport)->Unit(benchmark::kMillisecond);

void BM_TextBoundingRect(benchmark::State& state) {
  const qt::Font font{"DejaVu Sans", 12, 0, 400};
  for (auto _ : state) benchmark::DoNotOptimize(qt::TextBoundingRect("Loading...", font));
}
BENCHMARK(BM_TextBoundingRect)->Unit(benchmark::kMicrosecond);

}  // namespace
