// Raw fonts and glyph runs of DejaVu Sans at 20 px.

#include "qt/glyph_run.h"

#include <gtest/gtest.h>

#include "bridge/testing/painting.h"
#include "qt/drawing/drawing_fixture.h"
#include "qt/painter.h"
#include "support/expect_panic.h"

namespace {

class GlyphRuns : public testing::Test {
 protected:
  GlyphRuns() : font_(qt::CreateRawFont(drawtest::dejaVuSans(), 20, created_.pkg)) {}
  ~GlyphRuns() override { created_.dispose(); }

  qt::GlyphRun run(std::string_view text) { return qt::CreateGlyphRun(text, font_, created_.pkg); }

  qt::CreatedPkg created_ = qt::CreatePkg();
  qt::RawFont font_;
};

TEST_F(GlyphRuns, RepeatedGlyphsWidenByEqualSteps) {
  const double w1 = run("i").BoundingRect().width;
  const double w2 = run("ii").BoundingRect().width;
  const double w3 = run("iii").BoundingRect().width;
  EXPECT_GT(w1, 0);
  EXPECT_GT(w2, w1);
  EXPECT_NEAR(w3 - w2, w2 - w1, 1e-6);
}

TEST_F(GlyphRuns, BoxIsRelativeToTheBaseline) {
  const qt::Rect x = run("x").BoundingRect();
  EXPECT_LT(x.y, 0);
  EXPECT_NEAR(x.y + x.height, 0, 1e-6);  // "x" sits on the baseline
  EXPECT_GT(run("g").BoundingRect().y + run("g").BoundingRect().height, 0);
  EXPECT_EQ(run("").BoundingRect(), qt::Rect{});
}

// The strike-out line is 2 wide at 0.55 of the box below its top, across
// its width; the run keeps its flag and the painter its pen.
TEST_F(GlyphRuns, StruckOutRunPaintsItsLine) {
  qt::GlyphRun r = run("xxxx");
  r.SetStrikeOut(true);
  const qt::Rect box = r.BoundingRect();
  const double ox = 10, oy = 30;
  double widthAfter = 0;
  const drawtest::Pixels px = drawtest::drawPng(100, 40, [&](qt::Painter p) {
    auto [pkg, dispose] = qt::CreatePkg();
    p.SetStrokeColor({255, 0, 0, 0}, pkg);
    p.SetLineWidth(0.5, pkg);
    p.DrawGlyphRun(ox, oy, r);
    QtPainterGetLineWidth(p.ref, &widthAfter);
    dispose();
  });
  EXPECT_EQ(widthAfter, 0.5);
  EXPECT_TRUE(varnel_testing::isStruckOut(r.ref));
  // Between the glyphs' strokes only the line has ink: the row of the line
  // is red in every column from the left of the box to its right.
  const int row = static_cast<int>(oy + box.y + 0.55 * box.height);
  for (int x = static_cast<int>(ox + box.x) + 1; x < static_cast<int>(ox + box.x + box.width) - 1;
       ++x) {
    ASSERT_GT(px.at(x, row).a, 200) << "x " << x << " row " << row;
  }
  // Unstruck, the same row has gaps between the glyphs.
  r.SetStrikeOut(false);
  const drawtest::Pixels plain =
      drawtest::drawPng(100, 40, [&](qt::Painter p) { p.DrawGlyphRun(ox, oy, r); });
  int gaps = 0;
  for (int x = static_cast<int>(ox + box.x); x < static_cast<int>(ox + box.x + box.width); ++x) {
    gaps += plain.at(x, row).a == 0;
  }
  EXPECT_GT(gaps, 0);
}

TEST_F(GlyphRuns, DisposedScopePanicsAfterMaking) {
  auto [pkg, dispose] = qt::CreatePkg();
  dispose();
  EXPECT_PANIC(qt::CreateRawFont(drawtest::dejaVuSans(), 12, pkg), "use of disposed pkg");
  EXPECT_PANIC(qt::CreateGlyphRun("a", font_, pkg), "use of disposed pkg");
}

}  // namespace
