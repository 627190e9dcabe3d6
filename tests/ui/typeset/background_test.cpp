// Backgrounds and the overflow mask, on transparent PNG surfaces.

#include "ui/typeset/background.h"

#include <gtest/gtest.h>

#include "bridge/testing/images.h"
#include "qt/image_output.h"

namespace {

using varnel_testing::Image;
using varnel_testing::Pixel;

// GoogleTest builds a fresh fixture for each test, so a test may erase colours from the palette
// without affecting the next one.
class Backgrounds : public ::testing::Test {
 protected:
  Backgrounds() {
    style.ColorPalette = ui::DefaultColorPalette();
  }

  // Draws through the PNG encoder and decodes the result, so the assertions read the pixels and
  // alpha that end up in the file.
  static Image paint(int w, int h, const qt::DrawFunction& draw) {
    return varnel_testing::decodePng(qt::PaintPNG(w, h, draw).value);
  }

  ui::Style style;
};

TEST_F(Backgrounds, EditorBackgroundIsColourOne) {
  for (auto draw : {ui::drawBackground, ui::drawEditorBackground}) {
    const Image img = paint(20, 10, [&](qt::Painter p) { draw(style, p, 20, 10); });
    EXPECT_EQ(img.at(0, 0), (Pixel{0xfe, 0xfe, 0xfe, 255}));
    EXPECT_EQ(img.at(19, 9), (Pixel{0xfe, 0xfe, 0xfe, 255}));
  }
  // A colour missing from the palette means no fill at all: the surface must stay without ink
  // rather than take a fallback colour.
  style.ColorPalette.erase(ui::ColorKey::Background);
  EXPECT_FALSE(
      paint(20, 10, [&](qt::Painter p) { ui::drawBackground(style, p, 20, 10); }).anyInk());
}

TEST_F(Backgrounds, ImeBackgroundWithItsBorderOnlyWithColour18) {
  // Captures the style by reference, so the second call below paints with the palette as it is
  // after the erase.
  auto ime = [&] {
    return paint(40, 20, [&](qt::Painter p) { ui::drawImeBackground(style, p, 40, 20); });
  };
  const Image bordered = ime();
  EXPECT_EQ(bordered.at(20, 10), (Pixel{0xfe, 0xfe, 0xfe, 255}));
  // The outline's pen runs along the edges, half of it inside.
  EXPECT_NE(bordered.at(0, 10), bordered.at(20, 10));
  EXPECT_NE(bordered.at(20, 0), bordered.at(20, 10));
  // The border has to be darker than the fill; the inequalities above would also accept a lighter
  // one.
  EXPECT_LT(bordered.at(0, 10).red, 0xfe);

  style.ColorPalette.erase(ui::ColorKey::ImeBorder);
  const Image plain = ime();
  EXPECT_EQ(plain.at(0, 10), (Pixel{0xfe, 0xfe, 0xfe, 255}));
  EXPECT_EQ(plain.at(20, 0), (Pixel{0xfe, 0xfe, 0xfe, 255}));
  EXPECT_EQ(plain.at(39, 19), (Pixel{0xfe, 0xfe, 0xfe, 255}));
}

// Every edge pixel is covered once (alpha 128, not more), the centre never.
TEST_F(Backgrounds, OverflowMaskCoversEachEdgeOnce) {
  constexpr int kW = 100, kH = 50;
  struct {
    bool horizontal, vertical;
  } const cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (auto c : cases) {
    const Image img = paint(
        kW, kH, [&](qt::Painter p) { ui::drawOverflowMask(c.horizontal, c.vertical, p, kW, kH); });
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // The side strips are 15 pixels wide and the top and bottom bands 10 high: here x 0-14 and
        // 85-99, y 0-9 and 40-49. With both flags set, (0,0) lies in a strip and a band; painting
        // it twice at alpha 128 would give about 192.
        const bool side = x < 15 || x >= 85, band = y < 10 || y >= 40;
        const bool covered = (c.horizontal && side) || (c.vertical && band);
        const Pixel px = img.at(x, y);
        if (covered) {
          ASSERT_EQ(px, (Pixel{255, 255, 255, 128})) << x << "," << y;
        } else {
          ASSERT_EQ(px.alpha, 0) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
