// A long worksheet line exported as a picture: conversion, layout, painting
// onto a transparent image and the PNG encoding.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "qt/image_output.h"
#include "qt/toolkit.h"
#include "sample_lines.h"
#include "ui/typeset/expr_export_img.h"
#include "ui/typeset/fontpalette.h"

namespace {

void BM_ExportPngWorksheetLine(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qt::Init();  // once per run
  auto [pkg, dispose] = qt::CreatePkg();
  ui::Style style;
  style.FontPalette = ui::LoadFontPalette(20, 1, std::nullopt, pkg);
  style.ColorPalette = ui::DefaultColorPalette();
  const ui::ExprP line = benchui::sampleLine(200, 0);
  std::size_t size = 0;
  for (auto _ : state) {
    util::Result<std::string> png = ui::ExportImage(line, style, qt::PaintPNG);
    if (png.err) {
      state.SkipWithError(png.err->Error().c_str());
      break;
    }
    size = png.value.size();
    benchmark::DoNotOptimize(png);
  }
  state.counters["bytes"] = static_cast<double>(size);
  dispose();
}
BENCHMARK(BM_ExportPngWorksheetLine)->Unit(benchmark::kMillisecond);

}  // namespace
