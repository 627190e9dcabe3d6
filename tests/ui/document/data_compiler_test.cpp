/*
 * Checks how the stored mode, imaginary unit and constant names of a document become a compiler
 * configuration, and which diagnostics that writes to standard error. The tests take a document
 * that is blank, decoded or edited by hand, pass it through load and inspect the result. Capturing
 * has to begin before load, because the diagnostics are written during that call.
 */
#include "ui/document/data_compiler.h"

#include <gtest/gtest.h>

#include "ui/document/data_json.h"
#include "ui/expr/expr_text.h"

namespace {

ui::CompilerConfig load(const ui::Data& d) {
  return ui::LoadCompilerConfig(d.Mode, d.ImagUnit, d.Constants);
}

TEST(CompilerConfigLoad, ANewDocument) {
  ::testing::internal::CaptureStderr();
  const ui::CompilerConfig c = load(ui::BlankData());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(c.NumericOnly);
  EXPECT_EQ(c.ImagUnit, "i");
  EXPECT_TRUE(c.Constants.Has(1));
  EXPECT_EQ(ui::exprS(c.VexilXYZ[0]), "x");
  EXPECT_EQ(ui::exprS(c.VexilXYZ[2]), "z");
  // Compares the expression handles, not their text: both print as y, yet a second load gives a
  // different symbol.
  EXPECT_NE(load(ui::BlankData()).VexilXYZ[1], c.VexilXYZ[1]) << "new symbols every time";
}

TEST(CompilerConfigLoad, AnEmptyObjectIsHybridWithTheLetterIAndNoConstants) {
  const ui::Data d = ui::DecodeData("{}", nullptr).value;
  ::testing::internal::CaptureStderr();
  const ui::CompilerConfig c = load(d);
  // The stored name is empty, so the message ends with the space that would precede it.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "missing value for ui.ImagUnit \n");
  EXPECT_FALSE(c.NumericOnly);
  EXPECT_EQ(c.ImagUnit, "i");
  EXPECT_FALSE(c.Constants.Has(1));
}

TEST(CompilerConfigLoad, UnknownTextsAreReportedAtEveryBuild) {
  ui::Data d = ui::BlankData();
  d.Mode.V = "Numeric";
  d.ImagUnit.V = "small_k";
  // The unknown name between two equal valid ones does not stop the load, and the duplicate adds
  // no diagnostic.
  d.Constants = {{"speed_of_light"}, {"no_such_constant"}, {"speed_of_light"}};
  for (int build = 0; build < 2; ++build) {
    ::testing::internal::CaptureStderr();
    const ui::CompilerConfig c = load(d);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "missing value for ui.ImagUnit small_k\n"
              "missing value for ui.Constant no_such_constant\n");
    EXPECT_FALSE(c.NumericOnly) << "an unknown mode is hybrid, without a line";
    EXPECT_EQ(c.ImagUnit, "i");
    EXPECT_TRUE(c.Constants.Has(6));
    EXPECT_FALSE(c.Constants.Has(1));
  }
  d.Mode.V = "numeric";
  d.ImagUnit.V = "large_j";
  ::testing::internal::CaptureStderr();
  // The constants still hold the unknown name, so this load writes a line too; it is captured only
  // to keep it out of the test output.
  const ui::CompilerConfig c = load(d);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(c.NumericOnly);
  EXPECT_EQ(c.ImagUnit, "J");
}

}  // namespace
