/*
 * Checks how variable options become table rows. varOptWarnings collects the keys that depend on
 * each other in a circle, renderVarOptRow turns an item, that set and an icon size into four cells
 * and a spoken text, and storeWarnings puts a new set into a State whose listeners stand for
 * redrawing. Cells are compared as printed typeset nodes, so padding, icons and nesting are all
 * part of the expected strings.
 */
#include "ui/options/varopt_rows.h"

#include <gtest/gtest.h>

#include "ng/store/frac64.h"
#include "ui/document/var_dim.h"
#include "ui/document/win_varopt_item.h"
#include "ui/expr/expr_text.h"
#include "ui/options/varopt_items.h"
#include "ui/typeset/node_print.h"

namespace ui {
namespace {

using testing::item;
using testing::key;

// For a full row the column index follows varOptHeader: 0 variable, 1 dimension, 2 range, 3
// dependencies.
std::string cell(const VarOptRow& row, int i) {
  return node_print::print(row.Cells[static_cast<std::size_t>(i)]);
}

// a and b depend on each other, so both are in the set. c depends on a, but nothing leads back to
// c, so it stays out and its row shows no icon.
TEST(VarOptRows, KeysOnACycleCarryTheWarning) {
  VarOpt options = VarOpt_Default();
  options.Items = {item("a", {key("b")}), item("b", {key("a")}), item("c", {key("a")})};
  const VarOptWarnings warnings = varOptWarnings(options);
  EXPECT_EQ(warnings, (VarOptWarnings{{"a", 0}, {"b", 0}}));
  // A warned row has the 24x24 custom node in front of its dependency names, and its spoken text
  // carries 無効な設定 at the same place.
  const struct {
    int index;
    const char* deps;
    const char* spokenDeps;
  } rows[] = {
      {0, "pad(20,10,20,10)0[row8[custom(24x24) row6['b'i]]]",
       ",依存変数:無効な設定[変数名:b,数字の添字:0個]"},
      {1, "pad(20,10,20,10)0[row8[custom(24x24) row6['a'i]]]",
       ",依存変数:無効な設定[変数名:a,数字の添字:0個]"},
      // Depending on a key of the cycle is no cycle of its own.
      {2, "pad(20,10,20,10)0[row6['a'i]]", ",依存変数:[変数名:a,数字の添字:0個]"},
  };
  for (const auto& r : rows) {
    const VarOptItem& it = options.Items[static_cast<std::size_t>(r.index)];
    SCOPED_TRACE(varKeyAltText(it.VarKey));
    const VarOptRow row = renderVarOptRow(it, warnings, 24);
    EXPECT_EQ(cell(row, 3), r.deps);
    const std::string spoken = row.AltText();
    EXPECT_TRUE(spoken.ends_with(r.spokenDeps)) << spoken;
  }

  // Without one of the two dependencies the cycle and both icons go.
  options.Items[1].Dependencies.clear();
  // The set has to be computed again after the edit, since the earlier one still names a and b.
  // Now a still lists b, but without an icon, and b has an empty dependency row.
  const VarOptWarnings none = varOptWarnings(options);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(cell(renderVarOptRow(options.Items[0], none, 24), 3), "pad(20,10,20,10)0[row6['b'i]]");
  EXPECT_EQ(cell(renderVarOptRow(options.Items[1], none, 24), 3), "pad(20,10,20,10)0[row6[]]");
}

TEST(VarOptRows, CellsAndSpokenText) {
  const ng::Dimension length = ng::Dimension().WithNewPower(ng::kBaseLength, ng::ReduceF(1, 1));
  VarOptItem withRange = item("matrixM", {});
  // With RangeDefault off the cell shows the item's own 2×2 real matrix range; the rows that keep
  // the default print "_" and speak 既定値.
  withRange.RangeDefault = false;
  withRange.MatrixRange = {2, 2, {"real"}};
  // The arity of a key shows as that many blank subscripts: s with 2 prints '?' ',' '?' and is
  // spoken as 2個.
  VarOptItem withDeps = item("x", {key("t"), key("s", 2)});
  withDeps.Dimension = StoreDimension(length);
  const struct {
    const char* what;
    VarOptItem item;
    const char* key;
    const char* range;
    const char* deps;
    const char* spoken;
  } rows[] = {
      {"default range, no dependencies", item("v", {}), "pad(20,10,20,10)0['v'i]", "_",
       "pad(20,10,20,10)0[row6[]]", "変数名:v,数字の添字:0個,次元:[無次元量]1,値域:既定値"},
      {"own range", withRange, "pad(20,10,20,10)0['M'bi]", "pad(20,10,20,10)0[\"2×2 実行列\"]",
       "pad(20,10,20,10)0[row6[]]",
       "変数名:matrixM,数字の添字:0個,次元:[無次元量]1,値域:2×2 実行列"},
      {"dependencies", withDeps, "pad(20,10,20,10)0['x'i]", "_",
       "pad(20,10,20,10)0[row6[row1.5['t'i ','] scr3['s'i row6[row1.5['?' ','] '?'] _]]]",
       "変数名:x,数字の添字:0個,次元:[長さ]l,値域:既定値,依存変数:[変数名:t,数字の添字:0個,変数名:"
       "s,"
       "数字の添字:2個]"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const VarOptRow row = renderVarOptRow(r.item, {}, 24);
    // Stops the test before cell() indexes into a row that is too short. The dimension is checked
    // through the spoken text.
    ASSERT_EQ(row.Cells.size(), 4u);
    EXPECT_EQ(cell(row, 0), r.key);
    EXPECT_EQ(cell(row, 2), r.range);
    EXPECT_EQ(cell(row, 3), r.deps);
    EXPECT_EQ(row.AltText(), r.spoken);
  }
}

TEST(VarOptRows, HeaderAndDependencyRows) {
  std::vector<std::string> header;
  for (const NodeP& n : varOptHeader()) header.push_back(node_print::print(n));
  EXPECT_EQ(header, (std::vector<std::string>{
                        "pad(15,10,15,10)0[\"変数\"]", "pad(15,10,15,10)0[\"次元\"]",
                        "pad(15,10,15,10)0[\"値域\"]", "pad(15,10,15,10)0[\"依存変数\"]"}));
  // A row for a single dependency has just the variable cell, with tighter padding than the main
  // table, and speaks only the name and the subscript count.
  const VarOptRow dep = renderDependencyRow(key("y", 1));
  ASSERT_EQ(dep.Cells.size(), 1u);
  EXPECT_EQ(cell(dep, 0), "pad(12,10,12,10)0[scr3['y'i row6['?'] _]]");
  EXPECT_EQ(dep.AltText(), "変数名:y,数字の添字:1個");
}

TEST(VarOptRows, WarningsStoredOnlyWhenEitherSetHasKeys) {
  auto [pkg, dispose] = qt::CreatePkg();
  const qt::State<VarOptWarnings> warnings = qt::UseState(VarOptWarnings{}, {}, pkg);
  int renders = 0;
  warnings.OnTxnFinish(pkg, [&] { ++renders; });
  // Each step starts from the set the step before it left behind, and renders is a running total,
  // so the order of the steps matters.
  const struct {
    VarOptWarnings next;
    int renders;
  } steps[] = {
      {{}, 0},                    // no cycle before or after: rows untouched
      {{{"a", 0}, {"b", 0}}, 1},  // a cycle appears
      {{{"a", 0}, {"b", 0}}, 2},  // still there: stored again
      {{}, 3},                    // gone: the icons must go
      {{}, 3},
  };
  for (const auto& s : steps) {
    storeWarnings(warnings, s.next);
    EXPECT_EQ(renders, s.renders);
    EXPECT_EQ(warnings.Val(), s.next);
  }
  dispose();
}

}  // namespace
}  // namespace ui
