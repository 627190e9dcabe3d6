// Raw fonts and glyph runs.

#include <gtest/gtest.h>

#include <cmath>

#include "bridge/testing/images.h"
#include "bridge/testing/painting.h"
#include "bridge/varnel.h"
#include "native.h"
#include "painting_fixture.h"

namespace {

using bridgetest::Canvas;
using bridgetest::FontBytes;
using bridgetest::String;
namespace vt = varnel_testing;

// Text is turned into glyph runs with a raw font made from the bytes of a font file, and the runs
// are checked by glyph index, position and drawn pixels. An Advance ties a character to its glyph
// and its width, so the expected positions come from the font's tables and not from the code under
// test. The fixture makes a fresh font at 20 px for each test, the size for which those widths
// hold; a run is made from a string and that font, and both are deleted separately.
struct Advance {
  char character;
  uint32_t glyph;
  double pixels;  // at 20 px
};

// From the font file's cmap and hmtx tables (gen/glyph_advances.py).
const Advance kAdvances[] = {
    {'a', 68u, 12.255859375},  // a: 1255 of 2048
    {'b', 69u, 12.6953125},    // b: 1300 of 2048
    {'c', 70u, 10.99609375},   // c: 1126 of 2048
};

class GlyphRunsTest : public bridgetest::PaintingTest {
 protected:
  void SetUp() override {
    font = QtCreateRawFont(FontBytes().data(), static_cast<int>(FontBytes().size()), 20);
  }
  void TearDown() override { QtDeleteRawFont(font); }
  _QtRawFont* font = nullptr;
};

TEST_F(GlyphRunsTest, PositionsAreTheSumOfTheFontsAdvances) {
  _QtGlyphRun* run = QtCreateGlyphRun(String("abc").get(), font);
  const std::vector<uint32_t> glyphs = vt::glyphIndexes(run);
  const auto positions = vt::glyphPositions(run);
  ASSERT_EQ(glyphs.size(), 3u);
  ASSERT_EQ(positions.size(), 3u);
  double x = 0;
  // A glyph starts where the widths before it end: 0, then 12.2559, then 24.9512. The last width
  // is added but no longer compared.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(glyphs[i], kAdvances[i].glyph);
    EXPECT_NEAR(positions[i].first, x, 1.0 / 64) << kAdvances[i].character;
    EXPECT_EQ(positions[i].second, 0);
    x += kAdvances[i].pixels;
  }
  EXPECT_FALSE(vt::isStruckOut(run));
  QtDeleteGlyphRun(run);
}

TEST_F(GlyphRunsTest, SizeChangesTheAdvances) {
  // The size is set before the run is made. At 40 px "b" starts at 2 × 12.2559 = 24.5117, and the
  // tolerance doubles along with the size.
  QtRawFontSetSize(font, 40);
  _QtGlyphRun* run = QtCreateGlyphRun(String("ab").get(), font);
  EXPECT_NEAR(vt::glyphPositions(run)[1].first, 2 * kAdvances[0].pixels, 1.0 / 32);
  QtDeleteGlyphRun(run);
}

TEST_F(GlyphRunsTest, MissingCharacterGivesGlyphZero) {
  // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
  // one. The missing character keeps its place as glyph 0 between 68 and 69.
  _QtGlyphRun* run = QtCreateGlyphRun(String("a\xEE\x80\x80"
                                             "b")
                                          .get(),
                                      font);  // U+E000
  EXPECT_EQ(vt::glyphIndexes(run), (std::vector<uint32_t>{68u, 0u, 69u}));
  QtDeleteGlyphRun(run);
}

TEST_F(GlyphRunsTest, BadFontBytesDrawNothing) {
  const std::string junk = "not a font at all";
  for (_QtRawFont* bad : {QtCreateRawFont(junk.data(), static_cast<int>(junk.size()), 20),
                          QtCreateRawFont(nullptr, 0, 20)}) {
    _QtGlyphRun* run = QtCreateGlyphRun(String("abc").get(), bad);
    EXPECT_TRUE(vt::glyphIndexes(run).empty());
    Canvas c(60, 40);
    QtPainterDrawGlyphRun(c.painter(), 5, 30, run);
    EXPECT_FALSE(c.Finish().anyInk());
    QtDeleteGlyphRun(run);
    QtDeleteRawFont(bad);
  }
}

TEST_F(GlyphRunsTest, StrikeOutIsALineOfItsOwn) {
  _QtGlyphRun* run = QtCreateGlyphRun(String("abc").get(), font);
  double bx = 0, by = 0, bw = 0, bh = 0;
  // The box is relative to the point on the baseline where the run is drawn, so its top is
  // negative.
  QtGlyphRunGetBoundingRect(run, &bx, &by, &bw, &bh);
  EXPECT_GT(bw, 30);
  EXPECT_LT(by, -10);
  // Any value but 0 switches the line on.
  QtGlyphRunSetStrikeOut(run, 7);
  Canvas c(80, 40);
  QtPainterSetStrokeColor(c.painter(), 0, 0, 255, 255);
  QtPainterSetLineWidth(c.painter(), 0.5);
  QtPainterDrawGlyphRun(c.painter(), 10, 20, run);
  EXPECT_TRUE(vt::isStruckOut(run));
  double width = 0;
  QtPainterGetLineWidth(c.painter(), &width);
  // Drawing the line must leave the painter's own line width as it was set.
  EXPECT_EQ(width, 0.5);
  const vt::Image image = c.Finish();
  // The row holding the line is in the pen colour across the box, where the
  // glyphs alone would leave gaps.
  const int row = static_cast<int>(std::floor(20 + by + 0.55 * bh));
  // The bounds are rounded inwards, so only pixels wholly inside the box are compared. With a top
  // of -15 and a height of 15, say, the row would be floor(20 - 15 + 8.25) = 13.
  for (int x = static_cast<int>(std::ceil(10 + bx)); x < static_cast<int>(10 + bx + bw); ++x) {
    EXPECT_EQ(image.at(x, row), (vt::Pixel{0, 0, 255, 255})) << x;
  }
  QtGlyphRunSetStrikeOut(run, 0);
  EXPECT_FALSE(vt::isStruckOut(run));
  QtDeleteGlyphRun(run);
}

TEST_F(GlyphRunsTest, NullHandles) {
  EXPECT_EQ(QtCreateGlyphRun(String("a").get(), nullptr), nullptr);
  _QtGlyphRun* empty = QtCreateGlyphRun(nullptr, font);
  EXPECT_TRUE(vt::glyphIndexes(empty).empty());
  QtDeleteGlyphRun(empty);
  // A value no call here should write: it is still -1 afterwards, so a null run leaves the outputs
  // alone.
  double d = -1;
  QtGlyphRunGetBoundingRect(nullptr, &d, &d, &d, &d);
  EXPECT_EQ(d, -1);
  QtGlyphRunSetStrikeOut(nullptr, 1);
  QtRawFontSetSize(nullptr, 3);
  QtPainterDrawGlyphRun(nullptr, 0, 0, nullptr);
  QtDeleteGlyphRun(nullptr);
  QtDeleteRawFont(nullptr);
}

}  // namespace
