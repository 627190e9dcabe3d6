/*
 * Checks how ui::Load turns the scalar and matrix range texts of a document into the engine's
 * ranges. Unknown text is reported on stderr and loads as real, so the tests capture stderr around
 * such calls and compare the whole output.
 */
#include "ui/document/var_range.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ui::MatrixRange;
using ui::ScalarRange;

TEST(VarRange, ScalarTextsGiveTheirEngineRanges) {
  const struct {
    const char* text;
    int range;
  } rows[] = {{"complex", 1}, {"real", 3}, {"integer", 7}, {"real_plus", 19}, {"integer_plus", 23}};
  ::testing::internal::CaptureStderr();
  for (const auto& row : rows) EXPECT_EQ(ui::Load(ScalarRange{row.text}).V, row.range) << row.text;
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(VarRange, UnknownScalarTextIsReportedAndLoadsAsReal) {
  // Matching is exact, so "Real" with a capital is unknown although "real" is known.
  for (const char* text : {"Real", "", "real_minus"}) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ui::Load(ScalarRange{text}), ng::kRangeReal) << text;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("missing value for ui.ScalarRange ") + text + "\n");
  }
}

TEST(VarRange, MatrixSizesAreClampedAndOneByOneBecomesAVector) {
  // Each size is clamped to 1 to 10 before the one-by-one case is looked at: -5 x -5 becomes 1 x 1
  // and then 3 x 1, while 0 x 12 becomes 1 x 10.
  const struct {
    int row, column;
    int rows, cols;
  } sizes[] = {{0, 12, 1, 10}, {1, 1, 3, 1}, {-5, -5, 3, 1}, {10, 10, 10, 10},
               {11, 2, 10, 2}, {1, 4, 1, 4}, {2, 1, 2, 1}};
  for (const auto& s : sizes) {
    const ng::Range r = ui::Load(MatrixRange{s.row, s.column, {"complex"}});
    EXPECT_EQ(r, ng::Matrix(ng::kRangeComplex, s.rows, s.cols)) << s.row << " x " << s.column;
    EXPECT_EQ(r.Rows(), s.rows);
    EXPECT_EQ(r.Cols(), s.cols);
  }
}

TEST(VarRange, MatrixElementTexts) {
  EXPECT_EQ(ui::Load(MatrixRange{2, 2, {"real"}}).Element(), ng::kRangeReal);
  EXPECT_EQ(ui::Load(MatrixRange{2, 2, {"complex"}}).Element(), ng::kRangeComplex);
  // "integer" is known as a scalar range but not as a matrix element; the size 2 x 2 survives the
  // fallback.
  for (const char* text : {"", "integer"}) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ui::Load(MatrixRange{2, 2, {text}}), ng::Matrix(ng::kRangeReal, 2, 2));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("missing value for ui.MatrixElementRange ") + text + "\n");
  }
}

}  // namespace
