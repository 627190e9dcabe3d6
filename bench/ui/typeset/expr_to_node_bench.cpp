// Editor trees to display nodes at the sizes the worksheet meets: one long
// line converted afresh (a paste, or the first display of a document), and
// one edited line of a 50-line worksheet with the line cache (every
// keystroke).

#include <benchmark/benchmark.h>

#include <vector>

#include "sample_lines.h"
#include "ui/typeset/typesetting3.h"

namespace {

void BM_ExprToNodeLongLine(benchmark::State& state) {
  const ui::ExprP e = benchui::sampleLine(200, 0);
  for (auto _ : state) {
    ui::NodeP n = ui::ExprToNode(e);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ExprToNodeLongLine)->Unit(benchmark::kMicrosecond);

void BM_ExprToNodeWorksheet50(benchmark::State& state) {
  std::vector<ui::ExprP> lines;
  for (int i = 0; i < 50; ++i) lines.push_back(benchui::sampleLine(10, i));
  // The line being edited, in two versions taken in turn, so that every
  // conversion finds exactly that line missing from the cache.
  const ui::ExprP versions[2] = {benchui::sampleLine(10, 25), benchui::sampleLine(10, 26)};
  ui::LineCache cache;
  ui::ExprToNode2(ui::ExprL(ui::ExprType::Sheet, lines), &cache);
  int turn = 0;
  for (auto _ : state) {
    lines[25] = versions[turn];
    turn ^= 1;
    ui::NodeP n = ui::ExprToNode2(ui::ExprL(ui::ExprType::Sheet, lines), &cache);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ExprToNodeWorksheet50)->Unit(benchmark::kMicrosecond);

}  // namespace
