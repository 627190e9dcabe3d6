// Mouse placement during a drag over a worksheet: every mouse move places
// both ends, lifts them onto siblings and derives the selection.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "../typeset/sample_lines.h"
#include "qt/state.h"
#include "qt/toolkit.h"
#include "ui/editor/cursor_commands.h"
#include "ui/editor/edit_operations.h"
#include "ui/typeset/expr_nodemap.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/typesetting3.h"

namespace {

// A line 12 levels deep: fractions, sums and scripts nested in turn.
ui::ExprP deepLine() {
  ui::ExprP e = ui::Expr0(ui::ExprType::Symbol, "x");
  for (int level = 0; level < 11; ++level) {
    const ui::ExprP other = ui::Expr0(ui::ExprType::Symbol, std::string(1, 'a' + level % 20));
    switch (level % 3) {
      case 0: e = ui::Expr2(ui::ExprType::Fraction, e, other); break;
      case 1: e = ui::ExprN(ui::ExprType::Sum, other, e); break;
      default: e = ui::Expr3(ui::ExprType::Scripts, e, nullptr, other); break;
    }
  }
  return e;
}

// A 200-line worksheet laid out at size 20, with its node map; line 100 as
// given.
struct laidOutSheet {
  explicit laidOutSheet(const ui::ExprP& line100) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static const bool started = (qt::Init(), true);
    (void)started;
    const ui::FontPalette palette = ui::LoadFontPalette(20, 1, std::nullopt, pkg);
    for (int i = 0; i < 200; ++i) lines.push_back(i == 100 ? line100 : benchui::sampleLine(10, i));
    root = ui::ExprL(ui::ExprType::Sheet, lines);
    nodes = ui::ExprToNode(root);
    ui::Layout(*nodes, palette);
    map = ui::GenNodeMap(nodes);
  }
  ~laidOutSheet() { created.dispose(); }

  qt::CreatedPkg created = qt::CreatePkg();
  const qt::Pkg& pkg = created.pkg;
  std::vector<ui::ExprP> lines;
  ui::ExprP root;
  ui::NodeP nodes;
  ui::NodeMap map;
};

void BM_PlaceCursors(benchmark::State& state) {
  const laidOutSheet sheet(deepLine());
  const auto& [lines, root, map] = std::tie(sheet.lines, sheet.root, sheet.map);
  const qt::Pkg& pkg = sheet.pkg;
  const qt::State<ui::Cursors> cursors = qt::UseState<ui::Cursors>({}, {}, pkg);

  // The press inside the deep line's innermost symbol; the moves along the
  // lines just below it, as a drag downwards does.
  const ui::NodeGeometry& x = map.at(ui::FindInExpr(lines[100], [](const ui::ExprP& e) {
    return e->type == ui::ExprType::Symbol && e->content == "x";
  }));
  const double pressX = x.cx(), pressY = x.y + 0.5 * x.node->height;
  std::vector<std::pair<double, double>> moves;
  for (int i = 101; i < 110; ++i) {
    const ui::NodeGeometry& g = map.at(lines[static_cast<std::size_t>(i)]);
    moves.push_back({g.x + 0.3 * g.node->width, g.y + 0.5 * g.node->height});
  }
  std::size_t n = 0;
  for (auto _ : state) {
    const auto& [mx, my] = moves[n++ % moves.size()];
    ui::PlaceCursors(mx, my, pressX, pressY, false, false, cursors, root, map);
  }
  benchmark::DoNotOptimize(cursors.Val());
}
BENCHMARK(BM_PlaceCursors);

// One "+" on line 100 of a 200-line worksheet with 1000 steps on the undo
// stack: the frame's copies, the push, the tree routine and the commit of
// the four States. Every iteration starts from the same state; the layout
// is not redone.
void BM_EditFrame(benchmark::State& state) {
  const laidOutSheet sheet(benchui::sampleLine(10, 100));
  const auto& [lines, root, map] = std::tie(sheet.lines, sheet.root, sheet.map);
  const qt::Pkg& pkg = sheet.pkg;

  ui::ExprP leaf = lines[100];
  while (!leaf->children.empty() && leaf->children[0]) leaf = leaf->children[0];
  const ui::Cursors cursors = ui::CollapsedCursors(ui::Cursor{true, leaf});
  ui::editorUndoStacks stacks;
  for (int i = 0; i < 1000; ++i) stacks.push("プラス", {root, cursors, ui::EmptyDataMap()}, nullptr);
  const ui::editorStates s{qt::UseState<ui::ExprP>(root, {}, pkg),
                           qt::UseState<ui::Cursors>(cursors, {}, pkg),
                           qt::UseState<ui::DataMap>(ui::EmptyDataMap(), {}, pkg),
                           qt::UseState<ui::editorUndoStacks>(stacks, {}, pkg)};
  // The label goes to standard error on every commit: into /dev/null while
  // timing.
  std::fflush(stderr);
  const int saved = dup(2);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 2);
  for (auto _ : state) {
    ui::Plus(s, map);
    s.root.storeValue(root);
    s.cursors.storeValue(cursors);
    s.undo.storeValue(stacks);
  }
  std::fflush(stderr);
  dup2(saved, 2);
  close(null);
  close(saved);
}
BENCHMARK(BM_EditFrame);

}  // namespace
