/*
 * Checks the number side of graphs: a scale step becomes a decimal value and a unit per pixel, and
 * an offset is first limited and then snapped with that unit. Expected decimals come from a table
 * of texts and are compared exactly, without a tolerance. The remaining tests cover the lookup of
 * stroke styles and the contents of a blank graph.
 */
#include "ui/document/data_graph.h"

#include <gtest/gtest.h>

#include "df/text.h"
#include "graph_axis_table.h"
#include "ui/expr/expr_text.h"

namespace {

// The step plays no part in the comparison; it only identifies the table row in a failure message.
void expectDecimal(df::Real actual, const char* expected, int step) {
  EXPECT_TRUE(df::ExactlyEqual(actual, df::MustLoad(expected)))
      << "step " << step << ": " << actual << " != " << expected;
}

TEST(GraphAxis, ScaleUnitsAndSnappedOffsetsForEveryStep) {
  for (const graph_axis_table::Row& row : graph_axis_table::kRows) {
    const ui::GraphScale s{row.step};
    expectDecimal(ui::Value(s), row.value, row.step);
    const df::Real u = ui::GraphUnitPerPixel(s);
    expectDecimal(u, row.unitPerPixel, row.step);
    // The unit depends on the step alone, so one value serves both offsets. The index pairs
    // kOffsets[i] with row.effective[i], so the two arrays must keep the same order.
    for (int i = 0; i < 2; ++i) {
      const ui::GraphOffset offset = ui::IntoGraphOffset(df::MustLoad(graph_axis_table::kOffsets[i]));
      expectDecimal(ui::Effective(offset, u), row.effective[i], row.step);
    }
  }
}

TEST(GraphAxis, StepsBeyondTheRangeAreLimited) {
  EXPECT_TRUE(df::ExactlyEqual(ui::Value({150}), ui::Value({1000})));
  // INT32_MIN has no positive counterpart in 32 bits, so a limit that negated the step first would
  // overflow here.
  EXPECT_TRUE(df::ExactlyEqual(ui::Value({-150}), ui::Value({INT32_MIN})));
  EXPECT_TRUE(df::ExactlyEqual(ui::Value({0}), df::One()));
}

TEST(GraphAxis, OffsetsAreLimited) {
  const struct {
    df::Real in;
    const char* out;
  } rows[] = {{df::MustLoad("99999"), "50000"},    {df::MustLoad("-1e9"), "-50000"},
              {df::Inf(1), "50000"},               {df::Inf(-1), "-50000"},
              {df::MustLoad("-49999.5"), "-49999.5"}};
  // Infinities end at the same limits as large finite values, while -49999.5 lies just inside and
  // stays unchanged.
  for (const auto& row : rows) {
    EXPECT_TRUE(df::ExactlyEqual(ui::IntoGraphOffset(row.in).V, df::MustLoad(row.out))) << row.out;
  }
  // NaN is moved to neither limit. The caller can therefore still hold an offset that has no
  // decimal text.
  EXPECT_TRUE(ui::IntoGraphOffset(df::NaN()).V.NaN());
}

TEST(GraphData, StrokeStylesWithTheStoredSpelling) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ui::StrokeStyle({"solid_line"}), ui::StrokeKind::Solid);
  EXPECT_EQ(ui::StrokeStyle({"dashed_list"}), ui::StrokeKind::Dash);
  EXPECT_EQ(ui::StrokeStyle({"dotted_line"}), ui::StrokeKind::Dot);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ::testing::internal::CaptureStderr();
  // The lookup knows the dash style as dashed_list, so this similar text counts as unknown: it
  // falls back to Solid and leaves a diagnostic.
  EXPECT_EQ(ui::StrokeStyle({"dashed_line"}), ui::StrokeKind::Solid);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "missing value for ui.LineStyle dashed_line\n");
}

TEST(GraphData, BlankGraph) {
  const ui::Graph g = ui::BlankGraph();
  EXPECT_TRUE(g.Items.empty());
  EXPECT_EQ(ui::exprS(g.Variable), "?");
  EXPECT_TRUE(g.VariableOffset.V.ExactlyZero() && g.FunctionOffset.V.ExactlyZero());
  EXPECT_EQ(g.VariableScale.V, 0);
  // A blank graph carries the empty unit in these four places, not null pointers.
  for (const ui::ExprP& e :
       {g.VariableDimension, g.FunctionDimension, g.VariableUnit, g.FunctionUnit}) {
    EXPECT_EQ(ui::exprS(e), "$1.0");
  }
  EXPECT_EQ(g.Config.LineWidth, 2);
  EXPECT_EQ(g.Config.BackgroundColor, (util::Color{0, 0, 1000, 0}));
  EXPECT_TRUE(g.Config.ShowAxis && g.Config.ShowGrid);
}

}  // namespace
