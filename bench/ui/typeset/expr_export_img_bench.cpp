// A long worksheet line exported as a picture: conversion, layout, painting
// onto a transparent image and the PNG encoding.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "qt/image_output.h"
#include "qt/toolkit.h"
#include "sample_lines.h"
#include "ui/typeset/expr_export_img.h"
#include "ui/typeset/fontpalette.h"

namespace {

// A big-endian word of the PNG header: the width at 16, the height at 20.
double headerWord(const std::string& png, std::size_t at) {
  if (png.size() < at + 4) return 0;
  std::uint32_t word = 0;
  for (std::size_t i = at; i < at + 4; ++i) word = word << 8 | static_cast<unsigned char>(png[i]);
  return word;
}

void BM_ExportPngWorksheetLine(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qt::Init();  // once per run
  auto [pkg, dispose] = qt::CreatePkg();
  ui::Style style;
  style.FontPalette = ui::LoadFontPalette(20, 1, std::nullopt, pkg);
  style.ColorPalette = ui::DefaultColorPalette();
  const ui::ExprP line = benchui::sampleLine(200, 0);
  std::string last;
  for (auto _ : state) {
    util::Result<std::string> png = ui::ExportImage(line, style, qt::PaintPNG);
    if (png.err) {
      state.SkipWithError(png.err->Error().c_str());
      break;
    }
    last = std::move(png.value);
    benchmark::DoNotOptimize(last);
  }
  state.counters["bytes"] = static_cast<double>(last.size());
  state.counters["width"] = headerWord(last, 16);
  state.counters["height"] = headerWord(last, 20);
  dispose();
}
BENCHMARK(BM_ExportPngWorksheetLine)->Unit(benchmark::kMillisecond);

}  // namespace
