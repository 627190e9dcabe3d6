// The rows of the variable-options list as every rebinding of the window
// builds them: the dependency-cycle check over the options, then each of
// 200 variables rendered (key, dimension, range, dependencies, with the
// warning icon on the cycles) and the grid of all of them laid out.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ng/store/frac64.h"
#include "qt/toolkit.h"
#include "ui/document/var_dim.h"
#include "ui/expr/expr_text.h"
#include "ui/options/varopt_rows.h"
#include "ui/options/win_varopt.h"
#include "ui/typeset/layout.h"

namespace {

ui::VarKey key(const std::string& name, int arity = 0) {
  return {ui::ParseExpr(name).value, arity};
}

// Two letters, distinct for 0 to 675.
std::string letters(int i) {
  return {static_cast<char>('a' + i / 26 % 26), static_cast<char>('a' + i % 26)};
}

// 200 items with one or two dependencies each; every tenth pair depends on
// each other.
ui::VarOpt options() {
  ui::VarOpt opt = ui::VarOpt_Default();
  const ng::Dimension speed = ng::Dimension()
                                  .WithNewPower(ng::kBaseLength, ng::ReduceF(1, 1))
                                  .WithNewPower(ng::kBaseTime, ng::ReduceF(-1, 1));
  for (int i = 0; i < 200; ++i) {
    ui::VarOptItem item = ui::VarOptItem_Blank();
    // Every third a subscripted name, a_x,y.
    item.VarKey = i % 3 == 0 ? key("(# " + letters(i) + " (& x y) :)") : key(letters(i), i % 3);
    item.Dimension = ui::StoreDimension(speed);
    item.RangeDefault = i % 2 == 0;
    item.ScalarRange = {"real_plus"};
    item.Dependencies = {key("t"), key("s", i % 4)};
    opt.Items.push_back(item);
  }
  for (int i = 0; i + 1 < 200; i += 20) {
    opt.Items[static_cast<std::size_t>(i)].Dependencies.push_back(opt.Items[i + 1].VarKey);
    opt.Items[static_cast<std::size_t>(i + 1)].Dependencies.push_back(opt.Items[i].VarKey);
  }
  return opt;
}

void BM_VarOptRows(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static const bool started = (qt::Init(), true);
  (void)started;
  auto [pkg, dispose] = qt::CreatePkg();
  const ui::FontPalette palette = ui::LoadFontPalette(20, 1, std::nullopt, pkg);
  const ui::VarOpt opt = options();
  std::size_t warned = 0;
  ui::Style style;
  style.FontPalette = palette;
  for (auto _ : state) {
    // As the list rebuilds its contents: the header and every row's cells
    // in one grid, laid out once.
    const ui::VarOptWarnings warnings = ui::varOptWarnings(opt);
    warned = warnings.size();
    const ui::ListEditRenderer<ui::VarOptItem> render = ui::varOptRenderer(warnings, style);
    std::vector<ui::NodeP> cells = ui::varOptHeader();
    for (const ui::VarOptItem& item : opt.Items) {
      ui::ListEditRendered row = render(item, {});
      for (ui::NodeP& cell : row.Rows.at(0)) cells.push_back(std::move(cell));
    }
    ui::NodeP grid = ui::TableN(4, std::move(cells));
    grid->fontSize = ui::FontSize::M;
    ui::Layout(*grid, palette);
    benchmark::DoNotOptimize(grid);
  }
  state.counters["warned"] = static_cast<double>(warned);
  dispose();
}
BENCHMARK(BM_VarOptRows)->Unit(benchmark::kMillisecond);

}  // namespace
