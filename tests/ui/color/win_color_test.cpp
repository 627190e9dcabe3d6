// The colour picker and the colour button on real widgets (offscreen): the
// gradients against HSLuv as python3-hsluv computes it (embedded), the
// arithmetic of drags and markers, the checkerboard, and what the button
// shows and opens.

#include "ui/color/win_color.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/testing/url_handler.h"
#include "bridge/varnel.h"
#include "qt/image_output.h"
#include "qt/widget_fixture.h"
#include "ui/color/chessboard.h"
#include "ui/color/color_slider.h"

namespace {

namespace vt = varnel_testing;
using ui::ColorChannel;

// One colour setting and the expected columns of one slider's gradient. The gradient number is
// cast to ColorChannel, so it must follow the order of that enum.
struct GradientTruth {
  int h, s, l, alpha, gradient;
  const char* columns;  // RRGGBBTT for each of 400 columns
};
// The order matters: the painting test takes entries 0 to 3 as the hue, saturation, lightness and
// alpha gradients of its own setting.
const GradientTruth kGradients[] = {
#include "color_gradients.inc"
};
constexpr int kColumns = 400;
constexpr int kSpace = 0x20;  // the toolkit's code of the space bar

// Cuts out the eight digits of column i and splits them from the top byte down: for i = 2 it reads
// from offset 16, and "FF800010" would give R 255, G 128, B 0, T 16. i must be in 0..399.
util::ColorRGB truthAt(const GradientTruth& t, int i) {
  const std::string hex(t.columns + 8 * i, 8);
  const auto v = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

// Allows one step of rounding between two ways of computing a channel: 127 and 128 agree, 127 and
// 129 do not.
bool near(int a, int b) {
  return std::abs(a - b) <= 1;
}

TEST(ColorSlider, EveryColumnOfTheGradientsAgreesWithHsluv) {
  for (const GradientTruth& t : kGradients) {
    SCOPED_TRACE(::testing::Message() << t.h << "," << t.s << "," << t.l << "," << t.alpha
                                      << " gradient " << t.gradient);
    const util::Color current =
        util::Hsluv(static_cast<std::uint16_t>(t.h), static_cast<std::uint16_t>(t.s),
                    static_cast<std::uint16_t>(t.l), static_cast<std::uint8_t>(t.alpha));
    for (int i = 0; i < kColumns; ++i) {
      // The width passed equals the number of columns in the table, so column i here and entry i
      // there mean the same place.
      const util::ColorRGB got =
          ui::columnColor(static_cast<ColorChannel>(t.gradient), i, kColumns, current).Rgb();
      const util::ColorRGB want = truthAt(t, i);
      ASSERT_TRUE(near(got.R, want.R) && near(got.G, want.G) && near(got.B, want.B))
          << "column " << i << ": " << +got.R << " " << +got.G << " " << +got.B << " want "
          << +want.R << " " << +want.G << " " << +want.B;
      // Unlike the colours, transparency has to match exactly.
      ASSERT_EQ(got.T, want.T) << "column " << i;
    }
  }
}

TEST(ColorSlider, DragsAndMarkersInWholePixels) {
  // The values follow trunc(x) * maximum / (trunc(width) - 1), truncated again. So 100.8 of 400
  // counts as pixel 100, and 100 * 1000 / 399 = 250.6 gives 250; without the first truncation it
  // would be 252.
  const struct {
    ColorChannel channel;
    double x, width;
    std::int64_t value;
  } drags[] = {
      {ColorChannel::Hue, 0, 400, 0},
      {ColorChannel::Hue, 399, 400, 3600},  // the last column is the maximum
      {ColorChannel::Hue, 399.9, 400.7, 3600},
      {ColorChannel::Hue, 200, 400, 1804},  // 720000 / 399, truncated
      {ColorChannel::Saturation, 100.8, 400, 250},
      {ColorChannel::Lightness, 1, 2, 1000},
      {ColorChannel::Alpha, 133, 400, 85},
      {ColorChannel::Alpha, -0.5, 400, 0},    // truncated toward zero
      {ColorChannel::Alpha, -10, 400, -6},    // bounded by the spin box
      {ColorChannel::Alpha, 1000, 400, 639},  // likewise
  };
  for (const auto& d : drags) {
    EXPECT_EQ(ui::dragValue(d.channel, d.x, d.width), d.value) << d.x << " of " << d.width;
  }
  // Below two whole pixels the divisor would be zero or negative, so there is no value at all; 1.9
  // counts as one pixel.
  for (double narrow : {1.9, 1.0, 0.0, -3.0}) {
    EXPECT_EQ(ui::dragValue(ColorChannel::Hue, 0, narrow), std::nullopt) << narrow;
  }

  // The reverse of a drag, value * (width - 1) / maximum, truncated: saturation 500 gives 500 *
  // 399 / 1000 = 199.5, so column 199, and alpha 128 gives 128 * 399 / 255 = 200.2, so column 200.
  EXPECT_EQ(ui::markerColumn(ColorChannel::Hue, 400, 3600), 399);
  EXPECT_EQ(ui::markerColumn(ColorChannel::Hue, 400, 0), 0);
  EXPECT_EQ(ui::markerColumn(ColorChannel::Saturation, 400, 500), 199);
  EXPECT_EQ(ui::markerColumn(ColorChannel::Alpha, 400, 128), 200);
  // Hue 0 and 3600 are one colour.
  EXPECT_EQ(util::Hsluv(0, 800, 600, 255).Rgb(), util::Hsluv(3600, 800, 600, 255).Rgb());
}

// The pixels of an image painted by drawChessBoard alone.
vt::Image chessBoard(int width, int height) {
  const util::Result<std::string> png =
      qt::PaintPNG(width, height, [=](qt::Painter p) { ui::drawChessBoard(p, width, height); });
  EXPECT_EQ(png.err, nullptr);
  return vt::decodePng(png.value);
}

TEST(ChessBoard, SquaresOfAtMostTenPixelsFillTheHeightExactly) {
  // The height is divided by the smallest number of rows that keeps a square within ten pixels: 25
  // needs three rows, 30 exactly three, 31 already four, and 7 a single one.
  EXPECT_DOUBLE_EQ(ui::chessBoardSide(25), 25.0 / 3);
  EXPECT_DOUBLE_EQ(ui::chessBoardSide(30), 10);
  EXPECT_DOUBLE_EQ(ui::chessBoardSide(31), 31.0 / 4);
  EXPECT_DOUBLE_EQ(ui::chessBoardSide(7), 7);
  // No height means no rows to divide by, and the side is simply 0.
  EXPECT_EQ(ui::chessBoardSide(0), 0);

  // A 25-pixel button: three rows of 25/3, the last one reaching the bottom.
  const vt::Image img = chessBoard(30, 25);
  // With a side of 25/3, squares begin at 0, 8.3, 16.7 and 25. A square is dark when column plus
  // row is even: (12, 12) is column 1, row 1, so 128; (29, 24) is column 3, row 2, so 192.
  const struct {
    int x, y, grey;
  } pixels[] = {
      {0, 0, 128},  {4, 4, 128},   {4, 12, 192},  {4, 20, 128}, {4, 24, 128},
      {12, 4, 192}, {12, 12, 128}, {12, 24, 192}, {20, 4, 128}, {29, 24, 192},
  };
  for (const auto& p : pixels) {
    EXPECT_EQ(img.at(p.x, p.y), (vt::Pixel{p.grey, p.grey, p.grey, 255})) << p.x << "," << p.y;
  }
}

TEST(ChessBoard, AnAreaWithoutHeightOrWidthPaintsNothing) {
  // The image itself stays 5 by 5, so a blank result comes from the drawing and not from an empty
  // picture.
  for (auto [w, h] : {std::pair{30, 0}, std::pair{0, 30}}) {
    const util::Result<std::string> png =
        qt::PaintPNG(5, 5, [=](qt::Painter p) { ui::drawChessBoard(p, w, h); });
    ASSERT_EQ(png.err, nullptr);
    EXPECT_FALSE(vt::decodePng(png.value).anyInk()) << w << "x" << h;
  }
}

class ColorPickerTest : public qttest::WidgetTest {
 protected:
  // The picker at its narrowest, where each slider is 400 pixels wide.
  ui::ColorPicker Picker(std::uint16_t h, std::uint16_t s, std::uint16_t l, std::uint8_t t) {
    ui::ColorPicker p = ui::CreateColorWindow(h, s, l, t, pkg);
    // Narrower than the layout allows, so the window stops at its minimum width. The pixel numbers
    // of the tests below hold only for sliders of this width.
    p.Window.Resize(1, 231);
    p.Window.Show();
    // Lets the layout settle before a test reads sizes or sends the mouse.
    vt::processPendingEvents();
    return p;
  }
  // Positions are relative to the widget. A drag is a press, any number of moves and a release,
  // and the moves may lie outside the widget.
  static void press(const qt::Widget& w, int x, int y) {
    vt::sendMouse(w.ptr, vt::MouseAction::Press, QtMouseButton_Left, x, y);
  }
  static void moveTo(const qt::Widget& w, int x, int y) {
    vt::sendMouse(w.ptr, vt::MouseAction::Move, QtMouseButton_Left, x, y);
  }
  static void release(const qt::Widget& w, int x, int y) {
    vt::sendMouse(w.ptr, vt::MouseAction::Release, QtMouseButton_Left, x, y);
  }
};

TEST_F(ColorPickerTest, TheFormAndTheStartingValues) {
  // Hue 4000 and saturation 1200 are above their limits on purpose.
  const ui::ColorPicker p = Picker(4000, 1200, 300, 0);
  const ui::ColorWidgets& c = *p.Window.Widgets;
  EXPECT_EQ(p.Window.Title(), "カラースライダー");
  EXPECT_TRUE(p.Window.getPropBool("modal"));
  EXPECT_EQ(c.Close.getPropString("text"), "閉じる");
  EXPECT_EQ(c.Hue.BuddyText(), "H:");
  EXPECT_EQ(c.Alpha.BuddyText(), "A:");
  // The spin boxes bound what they are given; T 0 shows alpha 255.
  EXPECT_EQ(c.Hue.Value(), 3600);
  EXPECT_EQ(c.Saturation.Value(), 1000);
  EXPECT_EQ(c.Lightness.Value(), 300);
  EXPECT_EQ(c.Alpha.Value(), 255);
  // The colour holds the bounded values, not those asked for.
  EXPECT_EQ(p.Color.Val(), (util::Color{3600, 1000, 300, 0}));
  // Checks the width on which the other tests' pixel arithmetic rests.
  for (const qt::Widget& slider :
       {c.HueSlider, c.SaturationSlider, c.LightnessSlider, c.AlphaSlider}) {
    EXPECT_EQ(slider.Size().width, kColumns);
  }

  // Alpha 0 is fully transparent.
  c.Alpha.SetValue(0);
  // Transparency is the complement of alpha: T = 255 - 0.
  EXPECT_EQ(p.Color.Val().T, 255);
}

TEST_F(ColorPickerTest, DragsSetTheSpinBoxesAndTheColour) {
  const ui::ColorPicker p = Picker(1000, 500, 500, 0);
  const ui::ColorWidgets& c = *p.Window.Widgets;
  std::vector<util::Color> seen;
  // Notes the colour after each change. Only the last entry is compared, so the number of
  // notifications is left open.
  p.Color.OnTxnFinish(pkg, [&] { seen.push_back(p.Color.Val()); });

  // A press alone sets the value under it; the last column the maximum.
  press(c.HueSlider, 399, 15);
  release(c.HueSlider, 399, 15);
  EXPECT_EQ(c.Hue.Value(), 3600);
  press(c.SaturationSlider, 100, 15);
  EXPECT_EQ(c.Saturation.Value(), 250);
  // Moves follow until the release, bounded at both ends.
  moveTo(c.SaturationSlider, 300, 15);
  // 300 * 1000 / 399 = 751.8, truncated.
  EXPECT_EQ(c.Saturation.Value(), 751);
  // The drag itself yields -12 here and 1052 at 420; it is the spin box that turns them into 0 and
  // 1000.
  moveTo(c.SaturationSlider, -5, 15);
  EXPECT_EQ(c.Saturation.Value(), 0);
  moveTo(c.SaturationSlider, 420, 15);
  EXPECT_EQ(c.Saturation.Value(), 1000);
  release(c.SaturationSlider, 420, 15);
  // moveTo passes the left button here as well, so the slider has to remember that the drag has
  // ended.
  moveTo(c.SaturationSlider, 10, 15);
  EXPECT_EQ(c.Saturation.Value(), 1000) << "no drag after the release";

  press(c.AlphaSlider, 0, 15);
  release(c.AlphaSlider, 0, 15);
  // Column 0 means alpha 0, hence T 255. Lightness is still the starting 500, as its slider was
  // never touched.
  EXPECT_EQ(p.Color.Val(), (util::Color{3600, 1000, 500, 255}));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), p.Color.Val());
}

TEST_F(ColorPickerTest, TheSlidersPaintTheirGradientsAndMarkers) {
  // The first setting of the embedded table.
  const GradientTruth& hueTruth = kGradients[0];
  // Stops early if the table no longer begins with the hue gradient, since every comparison below
  // relies on its order.
  ASSERT_EQ(hueTruth.gradient, 0);
  // Has to be the same setting as the table's first entries; with any other, the columns would be
  // compared with the wrong colours.
  const ui::ColorPicker p = Picker(0, 1000, 500, 0);
  const ui::ColorWidgets& c = *p.Window.Widgets;
  const qt::Widget sliders[] = {c.HueSlider, c.SaturationSlider, c.LightnessSlider};
  for (int g = 0; g < 3; ++g) {
    SCOPED_TRACE(g);
    const vt::Image img = vt::grabWidget(sliders[g].ptr);
    ASSERT_EQ(img.width, kColumns);
    const int mid = img.height / 2;  // clear of the markers
    for (int i = 0; i < kColumns; ++i) {
      const util::ColorRGB want = truthAt(kGradients[g], i);
      const vt::Pixel got = img.at(i, mid);
      ASSERT_TRUE(near(got.red, want.R) && near(got.green, want.G) && near(got.blue, want.B))
          << "column " << i;
    }
  }
  // Markers: white discs with a black outline at the value's column, top
  // and bottom: hue 0 at the left, saturation 1000 at the right.
  const vt::Image hue = vt::grabWidget(c.HueSlider.ptr);
  EXPECT_EQ(hue.at(1, 5), (vt::Pixel{255, 255, 255, 255}));
  EXPECT_EQ(hue.at(1, hue.height - 5), (vt::Pixel{255, 255, 255, 255}));
  const vt::Image sat = vt::grabWidget(c.SaturationSlider.ptr);
  // The marker is centred on the last column, so only its left half is visible and the check sits
  // just inside the edge.
  EXPECT_EQ(sat.at(kColumns - 2, 5), (vt::Pixel{255, 255, 255, 255}));
  // Five pixels left of the marker's centre lies the outline. It only has to be darker than middle
  // grey, so an edge blended with the gradient passes too.
  const vt::Pixel rim = sat.at(kColumns - 1 - 5, 5);
  EXPECT_LT(rim.red + rim.green + rim.blue, 3 * 128) << "the outline";

  // Alpha: the checkerboard shows through on the left, the colour is
  // opaque on the right.
  const vt::Image alpha = vt::grabWidget(c.AlphaSlider.ptr);
  // Column 1 is almost fully transparent, so one of the two greys must be left, within one step;
  // which one depends on the slider's height.
  const vt::Pixel left = alpha.at(1, alpha.height / 2);
  EXPECT_TRUE(left.red == left.green && left.green == left.blue &&
              (near(left.red, 128) || near(left.red, 192)));
  // The last column has full alpha, so the table's colour can be compared without blending in the
  // checkerboard.
  const util::ColorRGB opaque = truthAt(kGradients[3], kColumns - 1);
  const vt::Pixel right = alpha.at(kColumns - 1, alpha.height / 2);
  EXPECT_TRUE(near(right.red, opaque.R) && near(right.green, opaque.G) &&
              near(right.blue, opaque.B));
}

TEST_F(ColorPickerTest, ASliderOnePixelWidePaintsNothingAndIgnoresDrags) {
  const ui::ColorPicker p = Picker(1800, 500, 500, 0);
  const ui::ColorWidgets& c = *p.Window.Widgets;
  // The minimum has to go down first, because Qt does not resize a widget below it.
  c.HueSlider.SetMinSize(1, 30);
  vt::resizeWidget(c.HueSlider.ptr, 1, 30);
  EXPECT_EQ(c.HueSlider.Size().width, 1);
  press(c.HueSlider, 0, 15);
  release(c.HueSlider, 0, 15);
  // At one pixel there is no drag value, so the press must leave the starting hue alone.
  EXPECT_EQ(c.Hue.Value(), 1800);
  // Only the window's background, as beside the sliders.
  const vt::Image window = vt::grabWidget(p.Window.ptr);
  // The slider's place in the window's picture is the difference between the two global positions.
  const qt::Point at = c.HueSlider.MapToGlobal(0, 15);
  const qt::Point origin = p.Window.MapToGlobal(0, 0);
  // The point (2, 2) near the window's corner serves as the sample of plain background.
  EXPECT_EQ(window.at(static_cast<int>(at.x - origin.x), static_cast<int>(at.y - origin.y)),
            window.at(2, 2));
}

TEST_F(ColorPickerTest, TheLinkAndTheWaysToHide) {
  vt::UrlHandler browser("https");
  const ui::ColorPicker p = Picker(100, 200, 300, 0);
  // A failed lookup becomes a null widget, which the next line reports before anything uses it.
  const qt::Widget link(p.Window.findChild("poweredBy").value_or(qt::Object{}));
  ASSERT_NE(link.ptr, nullptr);
  EXPECT_NE(link.getPropString("text").find(">HSLuv</a>"), std::string::npos);
  vt::emitLinkActivated(link.ptr, ui::kHsluvAddress);
  EXPECT_EQ(browser.urls(), std::vector<std::string>{ui::kHsluvAddress});

  const ui::ColorWidgets& c = *p.Window.Widgets;
  // Changed before hiding, so that finding 1234 later tells a kept value from the starting 100.
  c.Hue.SetValue(1234);
  vt::clickButton(c.Close.ptr);
  EXPECT_FALSE(p.Window.Visible());
  p.Window.Display();
  EXPECT_EQ(c.Hue.Value(), 1234) << "hiding keeps the values";
  // Return is typed into a spin box, so it must hide the window even while a field has the focus.
  ASSERT_TRUE(vt::focusWidget(c.Hue.ptr));
  vt::pressKey(c.Hue.ptr, QtKey_Enter1, 0, "\r");
  EXPECT_FALSE(p.Window.Visible());
}

class ColorButtonTest : public ColorPickerTest {
 protected:
  // A plain QWidget is enough: what makes it act as a button comes from SetupColorButton.
  qt::Widget Button(int width, int height) {
    qt::Widget b = Make("QWidget");
    b.setPropInt("focusPolicy", 0x0b);  // strong focus
    b.Resize(width, height);
    b.Move(100, 100);
    b.Show();
    return b;
  }
  // The picker shown now, or a null one.
  static qt::WindowBase shownPicker() {
    // Several rounds, because handling one batch of events may queue others that belong to showing
    // or hiding the window.
    for (int i = 0; i < 3; ++i) vt::processPendingEvents();
    // The search goes by title among visible windows, so a picker that exists but is hidden gives
    // a null window.
    return qt::WindowBase(qt::Widget(qt::Object{vt::visibleWindowTitled("カラースライダー")}));
  }
};

TEST_F(ColorButtonTest, TheButtonOpensItsPickerBelowItself) {
  const qt::Widget b = Button(50, 25);
  const qt::State<util::Color> color = ui::SetupColorButton(b, 2400, 800, 600, 0, pkg);
  EXPECT_EQ(b.getPropString("accessibleName"), "色選択ボタン");
  EXPECT_EQ(QtWidgetGetCursor(b.ptr), QtCursor_Link);
  EXPECT_EQ(color.Val(), (util::Color{2400, 800, 600, 0}));
  EXPECT_EQ(shownPicker().ptr, nullptr) << "hidden until opened";

  // A release outside does not open it, one over the button does.
  release(b, 60, 10);
  EXPECT_EQ(shownPicker().ptr, nullptr);
  press(b, 10, 10);
  release(b, 10, 10);
  const qt::WindowBase picker = shownPicker();
  ASSERT_NE(picker.ptr, nullptr);
  // (Where it stands is seen on a real display: the offscreen platform
  // gives popups a frame that none has there.)
  picker.Hide();
  vt::processPendingEvents();

  // Space while the button has the focus.
  ASSERT_TRUE(vt::focusWidget(b.ptr));
  vt::pressKey(b.ptr, kSpace, 0, " ");
  const qt::WindowBase again = shownPicker();
  // The hidden picker is shown again instead of a second one being made.
  EXPECT_EQ(again.ptr, picker.ptr) << "one picker per button";
  again.Hide();
  vt::processPendingEvents();
}

TEST_F(ColorButtonTest, TheSwatchOverTheCheckerboard) {
  const struct {
    const char* name;
    std::uint8_t t;
  } cases[] = {{"opaque", 0}, {"transparent", 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new button for each case, so no colour or picker is left over from the one before.
    const qt::Widget b = Button(50, 25);
    const qt::State<util::Color> color = ui::SetupColorButton(b, 0, 1000, 500, c.t, pkg);
    const vt::Image img = vt::grabWidget(b.ptr);
    const util::ColorRGB red = util::Color{0, 1000, 500, 0}.Rgb();
    if (c.t == 0) {
      // This point lies over a dark square and (12, 24) over a light one; an opaque colour has to
      // cover both alike.
      EXPECT_EQ(img.at(3, 3), (vt::Pixel{red.R, red.G, red.B, 255}));
      EXPECT_EQ(img.at(12, 24), (vt::Pixel{red.R, red.G, red.B, 255}));
    } else {
      // Only the checkerboard.
      EXPECT_EQ(img.at(3, 3), (vt::Pixel{128, 128, 128, 255}));
      // Column 1 of the top row, a light square. Row 2 at y = 24 has the same shade in this
      // column, as both sums are odd.
      EXPECT_EQ(img.at(12, 3), (vt::Pixel{192, 192, 192, 255}));
      EXPECT_EQ(img.at(12, 24), (vt::Pixel{192, 192, 192, 255}));
    }
  }
}

TEST_F(ColorButtonTest, AButtonWithoutHeightPaintsNothing) {
  const qt::Widget b = Button(50, 0);
  ui::SetupColorButton(b, 0, 1000, 500, 0, pkg);
  b.Update();
  vt::processPendingEvents();
  // A grab without height may be empty or merely blank, and either will do; the point is that
  // painting copes with a side of 0.
  EXPECT_TRUE(vt::grabWidget(b.ptr).empty() || !vt::grabWidget(b.ptr).anyInk());
}

}  // namespace
