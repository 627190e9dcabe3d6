// The spoken text of a whole worksheet, as a screen reader asks for it after
// a key: 50 lines of ten terms, the caret inside one line.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "sample_lines.h"
#include "ui/expr/cursor.h"
#include "ui/typeset/a11y.h"

namespace {

void BM_ExprAltTextWorksheet50(benchmark::State& state) {
  std::vector<ui::ExprP> lines;
  for (int i = 0; i < 50; ++i) lines.push_back(benchui::sampleLine(10, i));
  const ui::ExprP sheet = ui::ExprL(ui::ExprType::Sheet, lines);
  // The caret after the first factor of the first term of line 25.
  const ui::ExprP& factor = lines[25]->children[0]->children[0];
  const ui::Cursors cursors{{true, factor}, {true, factor}, {}};
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = ui::ExprAltText(sheet, &cursors);
    size = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_ExprAltTextWorksheet50)->Unit(benchmark::kMicrosecond);

}  // namespace
