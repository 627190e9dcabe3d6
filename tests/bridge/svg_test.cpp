// SVG documents drawn in the pen's colour.

#include <gtest/gtest.h>

#include <cstdlib>

#include "bridge/testing/images.h"
#include "bridge/varnel.h"
#include "painting_fixture.h"

namespace {

using bridgetest::Canvas;
using varnel_testing::Pixel;
namespace vt = varnel_testing;

// 16 × 32: a black square, a white stripe, a grey (128) square, and a black
// bar whose ends cover half a pixel (antialiased edges).
const std::string kSwatch =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='32' viewBox='0 0 16 32'>"
    "<rect x='0' y='0' width='16' height='8' fill='#000000'/>"
    "<rect x='0' y='8' width='16' height='4' fill='#ffffff'/>"
    "<rect x='0' y='12' width='16' height='8' fill='#808080'/>"
    "<rect x='4.5' y='24' width='7' height='4' fill='#000000'/>"
    "</svg>";

// Sample points in the swatch. Rows 4, 10 and 16 fall inside the black (0 to 8), white (8 to 12)
// and grey (12 to 20) shapes, and row 30 lies below the bar, which ends at 28. Column 4 on row 26
// is half covered, as the bar starts at x = 4.5.
constexpr int kBlack = 4, kWhite = 10, kGrey = 16, kEdgeY = 26, kEdgeX = 4, kOutside = 30;

// Each test gets a fresh renderer of the swatch, paints with it and reads single pixels back. The
// pen decides between two paths: opaque black draws the document in its own colours, while a
// coloured or translucent pen turns black into the pen's colour and lets white vanish.
class SvgTest : public bridgetest::PaintingTest {
 protected:
  void SetUp() override {
    renderer = QtCreateSvgRenderer(kSwatch.data(), static_cast<int>(kSwatch.size()));
  }
  void TearDown() override { QtDeleteSvgRenderer(renderer); }

  // The swatch drawn 1:1 onto red in the pen colour.
  vt::Image OnRed(int r, int g, int b, int a) {
    Canvas c(16, 32);
    // On a red ground a white pixel, a transparent one and a blended one can be told apart.
    QtPainterFill(c.painter(), 0, 0, 16, 32, 255, 0, 0, 255);
    QtPainterSetStrokeColor(c.painter(), r, g, b, a);
    QtPainterDrawSvg(c.painter(), 0, 0, 16, 32, renderer);
    return c.Finish();
  }

  _QtSvgRenderer* renderer = nullptr;
};

// The tolerance is for rounding in the colour channels; alpha has to match exactly.
bool Near(const Pixel& p, const Pixel& q, int tolerance) {
  return std::abs(p.red - q.red) <= tolerance && std::abs(p.green - q.green) <= tolerance &&
         std::abs(p.blue - q.blue) <= tolerance && p.alpha == q.alpha;
}

TEST_F(SvgTest, DefaultSize) {
  double w = 0, h = 0;
  QtSvgRendererGetDefaultSize(renderer, &w, &h);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 32);
  const std::string junk = "<svg";
  // Bytes that do not parse give a size of 0 by 0, which overwrites the 16 and 32 left in w and h,
  // and drawing them leaves no ink.
  _QtSvgRenderer* bad = QtCreateSvgRenderer(junk.data(), static_cast<int>(junk.size()));
  QtSvgRendererGetDefaultSize(bad, &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  Canvas c(8, 8);
  QtPainterSetStrokeColor(c.painter(), 0, 128, 255, 255);
  QtPainterDrawSvg(c.painter(), 0, 0, 8, 8, bad);
  EXPECT_FALSE(c.Finish().anyInk());
  QtDeleteSvgRenderer(bad);
}

TEST_F(SvgTest, ColouredPenRecolours) {
  // For the grey square, red is 255 − 127 · 255 / 255 = 128, green is 255 − 127 · 127 / 255 ≈ 192
  // and blue is 255 − 0 = 255.
  const vt::Image image = OnRed(0, 128, 255, 255);
  const Pixel red{255, 0, 0, 255};
  EXPECT_EQ(image.at(8, kBlack), (Pixel{0, 128, 255, 255}));
  EXPECT_EQ(image.at(8, kWhite), red);
  EXPECT_EQ(image.at(8, kOutside), red);
  // 255 − (255 − v)(255 − c)/255 for v = 128.
  EXPECT_TRUE(Near(image.at(8, kGrey), Pixel{128, 192, 255, 255}, 1))
      << image.at(8, kGrey).red << " " << image.at(8, kGrey).green;
}

TEST_F(SvgTest, OpaqueBlackDrawsDirectly) {
  const vt::Image image = OnRed(0, 0, 0, 255);
  EXPECT_EQ(image.at(8, kBlack), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(image.at(8, kWhite), (Pixel{255, 255, 255, 255}));
  // The half-covered pixel blends black onto the red.
  const Pixel edge = image.at(kEdgeX, kEdgeY);
  // Half black over red leaves red near 128; the wide bounds allow for differences in
  // antialiasing. Neither colour has any green or blue.
  EXPECT_GT(edge.red, 60);
  EXPECT_LT(edge.red, 200);
  EXPECT_EQ(edge.green, 0);
  EXPECT_EQ(edge.blue, 0);
}

TEST_F(SvgTest, TranslucentBlackTakesTheRecolouringPath) {
  // Alpha 128 selects the path but does not fade the result: the black square still comes out
  // opaque.
  const vt::Image image = OnRed(0, 0, 0, 128);
  EXPECT_EQ(image.at(8, kBlack), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(image.at(8, kWhite), (Pixel{255, 0, 0, 255}));
  // The edge pixel is an opaque grey of its own, not blended with the red.
  const Pixel edge = image.at(kEdgeX, kEdgeY);
  // Blending with the canvas would leave green and blue at 0, as in the direct path, so three
  // equal channels rule it out.
  EXPECT_EQ(edge.red, edge.green);
  EXPECT_EQ(edge.green, edge.blue);
  EXPECT_GT(edge.red, 60);
  EXPECT_LT(edge.red, 200);
}

TEST_F(SvgTest, SizesThatRoundToNothingDrawNothing) {
  Canvas c(8, 8);
  QtPainterSetStrokeColor(c.painter(), 0, 128, 255, 255);
  // Both paths have to round: the coloured pen tries a width of 0.4, which becomes 0, and a
  // negative height, then the opaque black pen tries a height of 0.3.
  QtPainterDrawSvg(c.painter(), 0, 0, 0.4, 8, renderer);
  QtPainterDrawSvg(c.painter(), 0, 0, 8, -3, renderer);
  QtPainterSetStrokeColor(c.painter(), 0, 0, 0, 255);
  QtPainterDrawSvg(c.painter(), 0, 0, 8, 0.3, renderer);
  QtPainterDrawSvg(nullptr, 0, 0, 8, 8, renderer);
  QtPainterDrawSvg(c.painter(), 0, 0, 8, 8, nullptr);
  EXPECT_FALSE(c.Finish().anyInk());
  // Half a pixel rounds up to one.
  Canvas d(8, 8);
  QtPainterSetStrokeColor(d.painter(), 0, 128, 255, 255);
  QtPainterDrawSvg(d.painter(), 0, 0, 0.5, 8, renderer);
  EXPECT_TRUE(d.Finish().anyInk());
}

TEST_F(SvgTest, NullAndEmptyBytes) {
  // With a null pointer the length of 10 must not be believed.
  _QtSvgRenderer* r = QtCreateSvgRenderer(nullptr, 10);
  double w = -1, h = -1;
  QtSvgRendererGetDefaultSize(r, &w, &h);
  EXPECT_EQ(w, 0);
  QtDeleteSvgRenderer(r);
  QtSvgRendererGetDefaultSize(nullptr, &w, &h);
  QtDeleteSvgRenderer(nullptr);
}

}  // namespace
