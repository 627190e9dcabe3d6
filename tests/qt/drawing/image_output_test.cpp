// SVG and PNG files drawn on a Painter, read back with librsvg and libpng.

#include "qt/image_output.h"

#include <gtest/gtest.h>

#include "qt/drawing/drawing_fixture.h"
#include "qt/drawing/svg_file.h"
#include "qt/image_check.h"
#include "support/png_file.h"
#include "support/temp_folder.h"

namespace {

using drawtest::Rgba;

// Fully transparent pixels are read back with all channels 0, so comparing with this constant is
// exact.
constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kBlack{0, 0, 0, 255};

// A black 20 × 10 rectangle at (10, 10), filled, without outline.
void blackRectangle(qt::Painter p) {
  auto [pkg, dispose] = qt::CreatePkg();
  p.SetStrokeStyle(qt::NoStroke(), pkg);
  p.SetFillStyle(qt::SolidFill(), pkg);
  // The fourth number of a painter colour is transparency, not alpha: 0 here is opaque and reads
  // back as alpha 255.
  p.SetFillColor({0, 0, 0, 0}, pkg);
  p.DrawRectangle(10, 10, 20, 10);
  dispose();
}

TEST(PaintSVG, DeclaresItsSizeAt144DpiAndDrawsInViewBoxUnits) {
  util::Result<std::string> svg = qt::PaintSVG(120, 40, blackRectangle);
  ASSERT_EQ(svg.err, nullptr);
  // The closing tag and its newline are the last bytes, so nothing may follow the document.
  EXPECT_TRUE(svg.value.ends_with("</svg>\n"));

  drawtest::TempFolder folder;
  // Rendering at 120 × 40, the size of the viewBox, makes one unit one pixel, so the probes below
  // use the painter's own coordinates.
  std::optional<drawtest::SvgFile> file =
      drawtest::readSvg(folder.write("a.svg", svg.value), 120, 40);
  ASSERT_TRUE(file.has_value());
  // 120 px at 144 dpi is 120 / 144 in.
  EXPECT_NEAR(file->widthMm, 21.1667, 0.001);
  EXPECT_NEAR(file->heightMm, 7.05556, 0.001);
  EXPECT_EQ(file->viewBox[0], 0);
  EXPECT_EQ(file->viewBox[1], 0);
  EXPECT_EQ(file->viewBox[2], 120);
  EXPECT_EQ(file->viewBox[3], 40);
  // The rectangle covers x 10 to 29 and y 10 to 19: the first probe is inside, the other two lie
  // before and beyond it.
  EXPECT_EQ(file->rendered.at(15, 15), kBlack);
  EXPECT_EQ(file->rendered.at(5, 5).a, 0);
  EXPECT_EQ(file->rendered.at(35, 25).a, 0);
}

TEST(PaintPNG, StartsFullyTransparentInEightBitRgba) {
  // The handler draws nothing, so the pixels read back are the surface's initial state.
  util::Result<std::string> png = qt::PaintPNG(120, 40, [](qt::Painter) {});
  ASSERT_EQ(png.err, nullptr);
  drawtest::TempFolder folder;
  std::optional<drawtest::PngFile> file = drawtest::readPng(folder.write("a.png", png.value));
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->bitDepth, 8);
  EXPECT_EQ(file->colorType, 6);  // RGBA
  EXPECT_EQ(file->pixels.width, 120);
  EXPECT_EQ(file->pixels.height, 40);
  // ASSERT rather than EXPECT stops at the first bad pixel instead of reporting up to 4800 of
  // them.
  for (const Rgba& px : file->pixels.rgba) ASSERT_EQ(px.a, 0);
}

TEST(PaintPNG, FillGoesOutWithAlphaOfTransparency) {
  // Transparency t should come out as alpha 255 - t, checked at both ends: 0 is opaque red and 255
  // leaves no ink.
  auto fill = [](std::uint8_t t) {
    return drawtest::drawPng(40, 20, [t](qt::Painter p) { p.Fill(5, 5, 10, 10, {255, 0, 0, t}); });
  };
  const drawtest::Pixels opaque = fill(0);
  EXPECT_EQ(opaque.at(10, 10), (Rgba{255, 0, 0, 255}));
  // The fill spans x 5 to 14, so column 20 must stay untouched.
  EXPECT_EQ(opaque.at(20, 10), kClear);
  const drawtest::Pixels invisible = fill(255);
  EXPECT_TRUE(drawtest::inkBox(invisible).empty());
}

TEST(PaintPNG, EmptySurfaceIsAFailureNotEmptyBytes) {
  bool drawn = false;
  // Both sides zero, one side zero and a negative side must each fail, with an error and no bytes,
  // before the handler is ever called.
  for (auto [w, h] : {std::pair{0, 0}, {0, 10}, {10, -1}}) {
    util::Result<std::string> png = qt::PaintPNG(w, h, [&](qt::Painter) { drawn = true; });
    EXPECT_NE(png.err, nullptr) << w << " × " << h;
    EXPECT_EQ(png.value, "");
  }
  EXPECT_FALSE(drawn);
}

// What the bridge wrote counts only as a whole file: cut short or empty, it
// is refused.
TEST(ImageCheck, WholeFilesOnly) {
  const std::string svg = qt::PaintSVG(10, 10, [](qt::Painter) {}).value;
  const std::string png = qt::PaintPNG(10, 10, [](qt::Painter) {}).value;
  EXPECT_TRUE(qt::IsWholeSvg(svg));
  // The newline that PaintSVG puts at the end is not required.
  EXPECT_TRUE(qt::IsWholeSvg("<svg></svg>"));
  EXPECT_TRUE(qt::IsWholePng(png));
  // The closing tag with its newline is 7 characters, so dropping 8 removes all of it and one
  // character more.
  for (const std::string& cut : {std::string(), svg.substr(0, svg.size() - 8),
                                 svg.substr(0, svg.size() / 2), std::string("\n")}) {
    EXPECT_FALSE(qt::IsWholeSvg(cut)) << cut;
  }
  // The cuts are nothing at all, a file one byte short at its end, the 8-byte signature alone, and
  // a file without its first byte.
  for (const std::string& cut :
       {std::string(), png.substr(0, png.size() - 1), png.substr(0, 8), png.substr(1)}) {
    EXPECT_FALSE(qt::IsWholePng(cut)) << cut.size();
  }
}

TEST(DataBuffer, NewBufferIsEmpty) {
  auto [pkg, dispose] = qt::CreatePkg();
  EXPECT_EQ(qt::CreateDataBuffer(pkg).Bytes(), "");
  dispose();
}

}  // namespace
