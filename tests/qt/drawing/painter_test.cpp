// The painter's scoped settings, its drawing and its text, on PNG surfaces
// read back with libpng.

#include "qt/painter.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "bridge/testing/painting.h"
#include "qt/drawing/drawing_fixture.h"
#include "qt/image_output.h"
#include "qt/text_services.h"
#include "support/expect_panic.h"

namespace {

using drawtest::InkBox;
using drawtest::Pixels;
using drawtest::Rgba;

constexpr util::ColorRGB kBlue{0, 0, 255, 0};
constexpr util::ColorRGB kRed{255, 0, 0, 0};
constexpr util::ColorRGB kGreen{0, 255, 0, 0};

struct Pen {
  int r, g, b, a;
  double width;
};
Pen penOf(qt::Painter p) {
  Pen pen{};
  QtPainterGetStrokeColor(p.ref, &pen.r, &pen.g, &pen.b, &pen.a);
  QtPainterGetLineWidth(p.ref, &pen.width);
  return pen;
}

// The painter's font as (family, points, toolkit weight, style).
std::tuple<std::string, int, int, int> fontOf(qt::Painter p) {
  _QtFont* f = QtPainterGetFont(p.ref);
  const varnel_testing::FontInfo info = varnel_testing::fontOf(f);
  QtPainterConsumeFont(nullptr, f);  // only frees it
  return {info.family, info.pointSize, info.weight, info.style};
}

// Two colours and a width set on one scope: after it the line has the
// colour and width from before, in pixels.
TEST(Painter, ScopeRestoresPenSetTwiceAndItsWidth) {
  const Pixels px = drawtest::drawPng(60, 40, [](qt::Painter p) {
    auto [base, disposeBase] = qt::CreatePkg();
    p.SetStrokeColor(kBlue, base);
    p.SetLineWidth(2, base);
    {
      auto [pkg, dispose] = qt::CreatePkg();
      p.SetStrokeColor(kRed, pkg);
      p.SetStrokeColor(kGreen, pkg);
      p.SetLineWidth(12, pkg);
      p.DrawLine(5, 10, 55, 10);  // the wide green line, for contrast
      dispose();
    }
    p.DrawLine(5, 30, 55, 30);
    disposeBase();
  });
  EXPECT_EQ(px.at(30, 10), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(px.at(30, 5), (Rgba{0, 255, 0, 255}));
  // A 2-pixel line on y = 30 covers the rows 29 and 30 only.
  EXPECT_EQ(px.at(30, 29), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(px.at(30, 30), (Rgba{0, 0, 255, 255}));
  EXPECT_FALSE(px.inkInRows(32, 39));
  EXPECT_FALSE(px.inkInRows(18, 27));
}

// Nested scopes disposed last first leave every property as it was.
TEST(Painter, NestedScopesUnwindEveryProperty) {
  qt::PaintPNG(10, 10, [](qt::Painter p) {
    const Pen before = penOf(p);
    int fillBefore[4], strokeStyleBefore = 0, fillStyleBefore = 0;
    QtPainterGetFillColor(p.ref, &fillBefore[0], &fillBefore[1], &fillBefore[2], &fillBefore[3]);
    QtPainterGetStrokeStyle(p.ref, &strokeStyleBefore);
    QtPainterGetFillStyle(p.ref, &fillStyleBefore);
    const auto fontBefore = fontOf(p);

    auto [outer, disposeOuter] = qt::CreatePkg();
    p.SetStrokeColor({10, 20, 30, 55}, outer);
    p.SetFillColor(kRed, outer);
    p.SetStrokeStyle(qt::DashStroke(), outer);
    p.SetFont(qt::Font{"DejaVu Serif", 30, 1, 700}, outer);
    auto [inner, disposeInner] = qt::CreateSubpkg(outer);
    p.SetFillStyle(qt::SolidFill(), inner);
    p.SetStrokeStyle(qt::DotStroke(), inner);
    p.SetLineWidth(7, inner);
    p.SetFont(qt::Font{"DejaVu Sans", 8, 0, 400}, inner);
    EXPECT_EQ(penOf(p).a, 200);  // alpha = 255 − T
    disposeInner();
    disposeOuter();

    const Pen after = penOf(p);
    EXPECT_EQ(std::tie(after.r, after.g, after.b, after.a, after.width),
              std::tie(before.r, before.g, before.b, before.a, before.width));
    int fill[4], strokeStyle = -1, fillStyle = -1;
    QtPainterGetFillColor(p.ref, &fill[0], &fill[1], &fill[2], &fill[3]);
    QtPainterGetStrokeStyle(p.ref, &strokeStyle);
    QtPainterGetFillStyle(p.ref, &fillStyle);
    EXPECT_TRUE(std::equal(fill, fill + 4, fillBefore));
    EXPECT_EQ(strokeStyle, strokeStyleBefore);
    EXPECT_EQ(fillStyle, fillStyleBefore);
    EXPECT_EQ(fontOf(p), fontBefore);
  });
}

// Fill uses its own colour and leaves the brush to the next rectangle.
TEST(Painter, FillLeavesTheBrushAlone) {
  const Pixels px = drawtest::drawPng(40, 20, [](qt::Painter p) {
    auto [pkg, dispose] = qt::CreatePkg();
    p.SetStrokeStyle(qt::NoStroke(), pkg);
    p.SetFillStyle(qt::SolidFill(), pkg);
    p.SetFillColor(kGreen, pkg);
    p.Fill(0, 0, 20, 20, kRed);
    p.DrawRectangle(20, 0, 20, 20);
    dispose();
  });
  EXPECT_EQ(px.at(10, 10), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(px.at(30, 10), (Rgba{0, 255, 0, 255}));
}

// A disposed scope refuses the restore with the panic, after the new value
// is set (and the saved font is freed: the leak check sees to that).
TEST(Painter, SetterOnDisposedScopePanicsAfterSetting) {
  qt::PaintPNG(10, 10, [](qt::Painter p) {
    auto [pkg, dispose] = qt::CreatePkg();
    dispose();
    EXPECT_PANIC(p.SetStrokeColor(kRed, pkg), "use of disposed pkg");
    EXPECT_EQ(penOf(p).r, 255);
    EXPECT_PANIC(p.SetLineWidth(3, pkg), "use of disposed pkg");
    EXPECT_EQ(penOf(p).width, 3);
    EXPECT_PANIC(p.SetFont(qt::Font{"DejaVu Sans", 33, 0, 400}, pkg), "use of disposed pkg");
    EXPECT_EQ(std::get<1>(fontOf(p)), 33);
  });
}

TEST(Painter, DrawTextInksInsideItsBoundingRect) {
  const qt::Font font{"DejaVu Sans", 20, 0, 400};
  qt::Rect box;
  const Pixels px = drawtest::drawPng(200, 60, [&](qt::Painter p) {
    auto [pkg, dispose] = qt::CreatePkg();
    p.SetFont(font, pkg);
    p.SetStrokeColor({0, 0, 0, 0}, pkg);
    box = p.TextBoudingRect("Agyx 123");
    p.DrawText(10, 40, "Agyx 123");
    dispose();
  });
  const InkBox ink = drawtest::inkBox(px);
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.left, 10 + box.x - 1);
  EXPECT_GE(ink.top, 40 + box.y - 1);
  EXPECT_LE(ink.right + 1, 10 + box.x + box.width + 1);
  EXPECT_LE(ink.bottom + 1, 40 + box.y + box.height + 1);
  EXPECT_EQ(box, qt::TextBoundingRect("Agyx 123", font));
}

TEST(Painter, CircleIsOutlinedAndFilled) {
  const Pixels px = drawtest::drawPng(40, 40, [](qt::Painter p) {
    auto [pkg, dispose] = qt::CreatePkg();
    p.SetStrokeColor(kBlue, pkg);
    p.SetLineWidth(2, pkg);
    p.SetFillStyle(qt::SolidFill(), pkg);
    p.SetFillColor(kRed, pkg);
    p.DrawCircle(20, 20, 10);
    dispose();
  });
  EXPECT_EQ(px.at(20, 20), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(px.at(20, 10), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(px.at(20, 3).a, 0);
  EXPECT_EQ(px.at(3, 3).a, 0);
}

}  // namespace
