// Typesetting at the sizes the worksheet meets, every step a keystroke
// takes: the edit through the node map, the conversion with the line cache,
// the layout and the new node map; laying a worksheet out again after a
// change of settings; and painting an 800 × 600 view of it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "qt/image_output.h"
#include "qt/toolkit.h"
#include "sample_lines.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/expr_nodemap.h"
#include "../offscreen_toolkit.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/render.h"
#include "ui/typeset/typesetting3.h"

namespace {

ui::ExprP worksheet(int lines) {
  std::vector<ui::ExprP> rows;
  for (int i = 0; i < lines; ++i) rows.push_back(benchui::sampleLine(10, i));
  return ui::ExprL(ui::ExprType::Sheet, std::move(rows));
}

ui::ExprP parse(const std::string& text) {
  return ui::ParseExpr(text).value;
}

// A view of a document: its tree, the line cache, the laid-out nodes and
// their map.
struct view {
  explicit view(ui::ExprP e) : root(std::move(e)) {}

  ui::ExprP root;
  ui::LineCache cache;
  ui::NodeP nodes;
  ui::NodeMap map;
  ui::DataMap data = ui::EmptyDataMap();

  void show(const ui::FontPalette& palette) {
    nodes = ui::ExprToNode2(root, &cache);
    ui::Layout(*nodes, palette);
    map = ui::GenNodeMap(nodes);
  }
  // Replaces the first leaf of the line by a new symbol, as typing does.
  void keystroke(int lineIndex, int n, const ui::FontPalette& palette) {
    ui::ExprP leaf = root->type == ui::ExprType::Sheet ? root->children[lineIndex] : root;
    while (!leaf->children.empty() && leaf->children[0]) leaf = leaf->children[0];
    root = ui::editExpr(leaf, parse(std::string("k") + static_cast<char>('a' + n % 7)), map, data);
    show(palette);
  }
};

void keystrokes(benchmark::State& state, const ui::ExprP& root, int lines) {
  bench_ui::StartOffscreenToolkit();
  auto [pkg, dispose] = qt::CreatePkg();
  const ui::FontPalette palette = ui::LoadFontPalette(20, 1, std::nullopt, pkg);
  view v(root);
  v.show(palette);
  int n = 0;
  for (auto _ : state) {
    v.keystroke(n % lines, n, palette);
    ++n;
  }
  dispose();
}

// One line of a 50-line worksheet edited.
void BM_KeystrokeWorksheet50(benchmark::State& state) {
  keystrokes(state, worksheet(50), 50);
}
BENCHMARK(BM_KeystrokeWorksheet50)->Unit(benchmark::kMillisecond);

// One term of a 200-term line edited: the whole line is new.
void BM_KeystrokeLongLine(benchmark::State& state) {
  keystrokes(state, benchui::sampleLine(200, 0), 1);
}
BENCHMARK(BM_KeystrokeLongLine)->Unit(benchmark::kMillisecond);

// A change of settings: a new palette, every line measured again.
void BM_RelayoutWorksheet50NewPalette(benchmark::State& state) {
  bench_ui::StartOffscreenToolkit();
  auto [pkg, dispose] = qt::CreatePkg();
  view v(worksheet(50));
  v.show(ui::LoadFontPalette(20, 1, std::nullopt, pkg));
  for (auto _ : state) {
    state.PauseTiming();
    auto [p, d] = qt::CreateSubpkg(pkg);
    const ui::FontPalette palette = ui::LoadFontPalette(20, 1, std::nullopt, p);
    state.ResumeTiming();
    ui::Layout(*v.nodes, palette);
    state.PauseTiming();
    d();
    state.ResumeTiming();
  }
  dispose();
}
BENCHMARK(BM_RelayoutWorksheet50NewPalette)->Unit(benchmark::kMillisecond);

// An 800 × 600 view of the worksheet painted onto an image, the lines below
// it skipped at their roots.
void BM_RenderWorksheet50(benchmark::State& state) {
  bench_ui::StartOffscreenToolkit();
  auto [pkg, dispose] = qt::CreatePkg();
  ui::Style style;
  style.FontPalette = ui::LoadFontPalette(20, 1, std::nullopt, pkg);
  style.ColorPalette = ui::DefaultColorPalette();
  view v(worksheet(50));
  v.show(style.FontPalette);
  _QtImage* image = QtCreateImage(800, 600);
  pkg.push([image] { QtDeleteImage(image); });
  const qt::Painter painter = qt::paintDevice(QtPaintDeviceFromImage(image), pkg);
  for (auto _ : state) ui::Render(*v.nodes, 10, 10, nullptr, style, painter, 800, 600);
  dispose();
}
BENCHMARK(BM_RenderWorksheet50)->Unit(benchmark::kMillisecond);

}  // namespace
