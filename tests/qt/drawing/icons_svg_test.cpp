// Icons and SVG glyphs drawn by the painter.

#include <gtest/gtest.h>

#include "qt/drawing/drawing_fixture.h"
#include "qt/painter.h"
#include "qt/svg_renderer.h"

namespace {

using drawtest::Pixels;
using drawtest::Rgba;

// The fractional position and the 24-pixel size sit inside a 32 × 32 surface, so clear pixels
// remain on each side and the ink box can show where the icon landed.
Pixels icon(const std::string& text) {
  return drawtest::drawPng(32, 32, [&](qt::Painter p) { p.DrawIcon(4.7, 4.2, 24, 24, text); });
}

TEST(DrawIcon, StockNamesAndSvgTextPaintAnythingElseNothing) {
  // The look of a stock icon is not fixed here, only that something is painted.
  EXPECT_FALSE(drawtest::inkBox(icon("list-add")).empty());
  // Not a name: read as SVG text, which does not parse.
  for (const char* text : {"list add", "-x", ""}) {
    EXPECT_TRUE(drawtest::inkBox(icon(text)).empty()) << '"' << text << '"';
  }
  // The 10-unit viewBox is filled completely, so the ink box of the result is the icon's whole
  // square.
  const Pixels red = icon(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                          R"(<rect width="10" height="10" fill="#ff0000"/></svg>)");
  EXPECT_EQ(red.at(16, 16), (Rgba{255, 0, 0, 255}));
  // Placed at (4, 4), cut to whole pixels, 24 wide.
  const drawtest::InkBox box = drawtest::inkBox(red);
  // The edges are inclusive pixel indices: starting at 4 and 24 wide, the last inked column is 4 +
  // 24 - 1 = 27.
  EXPECT_EQ(box.left, 4);
  EXPECT_EQ(box.top, 4);
  EXPECT_EQ(box.right, 27);
  EXPECT_EQ(box.bottom, 27);
}

// The path names no fill, which leaves its colour to the glyph drawing, and the root has no width
// or height, so its size can only come from the viewBox.
constexpr std::string_view kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 20">)"
    R"(<path d="M0 0H10V20H0Z"/></svg>)";

TEST(DrawSvgGlyph, TakesThePenColour) {
  auto glyph = [](util::ColorRGB pen) {
    return drawtest::drawPng(30, 30, [pen](qt::Painter p) {
      auto [pkg, dispose] = qt::CreatePkg();
      const qt::SvgRenderer r = qt::CreateSvgRenderer(kSquare, pkg);
      p.SetStrokeColor(pen, pkg);
      p.DrawSvgGlyph(5, 5, 10, 20, r);
      // The scope holds both the renderer and the pen setting, so it is disposed only after the
      // glyph is drawn.
      dispose();
    });
  };
  const Pixels red = glyph({255, 0, 0, 0});
  const Pixels black = glyph({0, 0, 0, 0});
  EXPECT_EQ(red.at(10, 15), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(black.at(10, 15), (Rgba{0, 0, 0, 255}));
  // The glyph covers x 5 to 14 and y 5 to 24, so (20,15) lies to its right and (10,27) below it.
  for (const Pixels* p : {&red, &black}) {
    EXPECT_EQ(p->at(20, 15).a, 0);
    EXPECT_EQ(p->at(10, 27).a, 0);
  }
}

TEST(SvgRenderer, DefaultSizeIsTheDocumentsOwn) {
  auto [pkg, dispose] = qt::CreatePkg();
  EXPECT_EQ(qt::CreateSvgRenderer(kSquare, pkg).DefaultSize(), (qt::Extent{10, 20}));
  // Here the declared size and the viewBox differ by a factor of ten, which shows that width and
  // height win over the viewBox.
  EXPECT_EQ(qt::CreateSvgRenderer(R"(<svg xmlns="http://www.w3.org/2000/svg" width="7" )"
                                  R"(height="3" viewBox="0 0 70 30"/>)",
                                  pkg)
                .DefaultSize(),
            (qt::Extent{7, 3}));
  // Not a document: a renderer that has no size and draws nothing.
  const qt::SvgRenderer broken = qt::CreateSvgRenderer("<svg", pkg);
  EXPECT_EQ(broken.DefaultSize(), (qt::Extent{0, 0}));
  dispose();
}

TEST(DrawPolyline, DrawsAnOpenLineNotFilled) {
  const Pixels px = drawtest::drawPng(40, 40, [](qt::Painter p) {
    auto [pkg, dispose] = qt::CreatePkg();
    // A solid red fill is set on purpose: if the polyline used the brush, the pixel inside the
    // corner would turn red.
    p.SetFillStyle(qt::SolidFill(), pkg);
    p.SetFillColor({255, 0, 0, 0}, pkg);
    p.SetLineWidth(2, pkg);
    const qt::Point points[] = {{5, 5}, {35, 5}, {35, 35}};
    p.DrawPolyline(points);
    // An empty list of points has to be accepted and must leave the line drawn before it intact.
    p.DrawPolyline({});
    dispose();
  });
  EXPECT_EQ(px.at(20, 5), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(px.at(35, 20), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(px.at(25, 15).a, 0);  // inside the corner, no fill
  EXPECT_EQ(px.at(15, 25).a, 0);  // no closing segment
}

}  // namespace
