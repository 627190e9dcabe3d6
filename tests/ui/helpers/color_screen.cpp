// The colour button and its picker on an X display (run under xvfb-run),
// clicked and dragged by xdotool as a user would: the picker opens with its
// top-left corner at the button's bottom-left corner, paints its gradients
// and markers, and a drag on a slider changes the button's swatch at once.
// The screen grabs are kept.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/widget.h"
#include "ui/color/color_slider.h"
#include "ui/color/win_color.h"

namespace {

namespace vt = varnel_testing;

bool run(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

bool near(int a, int b) {
  return std::abs(a - b) <= 1;
}

// The screen pixel shows the colour (opaque).
bool shows(const vt::Image& screen, int x, int y, util::ColorRGB c) {
  const vt::Pixel p = screen.at(x, y);
  return near(p.red, c.R) && near(p.green, c.G) && near(p.blue, c.B);
}

TEST(ColorScreen, TheButtonOpensItsPickerBelowItAndDragsRecolourIt) {
  ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is needed";
  auto [pkg, dispose] = qt::CreatePkg();
  qt::Widget window(qt::Object{QtCreateWindow(nullptr, nullptr, 360, 200, nullptr)});
  qt::pushObjectDeletion(window.ptr, pkg);
  window.Move(60, 40);
  qt::Widget button(qt::Object{vt::makeWidget("QWidget", window.ptr)});
  button.setPropInt("focusPolicy", 0x0b);  // strong focus
  button.Move(30, 60);
  button.Resize(50, 25);
  const qt::State<util::Color> color = ui::SetupColorButton(button, 2650, 700, 320, 0, pkg);
  window.Show();
  ASSERT_TRUE(vt::runLoopUntil([&] { return window.Visible(); }));
  vt::runLoopFor(300);

  const vt::ScreenRect b = vt::globalGeometry(button.ptr);
  ASSERT_TRUE(run("xdotool mousemove " + std::to_string(b.x + 20) + " " + std::to_string(b.y + 12) +
                  " click 1"));
  void* shown = nullptr;
  ASSERT_TRUE(vt::runLoopUntil([&] { return (shown = vt::visibleWindowTitled("カラースライダー")); }));
  vt::runLoopFor(400);  // until the server shows what was painted
  const qt::Widget picker(qt::Object{shown});
  EXPECT_EQ(picker.MapToGlobal(0, 0), button.MapToGlobal(0, 25));

  vt::Image screen = vt::grabScreen();
  ASSERT_FALSE(screen.empty());
  screen.save(SCREENSHOT_DIR "/color_picker_open.png");
  EXPECT_TRUE(shows(screen, b.x + 25, b.y + 12, util::Color{2650, 700, 320, 0}.Rgb()));

  // The hue gradient, column by column, under the markers' band.
  const qt::Widget hueSlider(picker.findChild("hueSlider").value_or(qt::Object{}));
  const vt::ScreenRect hue = vt::globalGeometry(hueSlider.ptr);
  const util::Color now = color.Val();
  for (int i = 0; i < hue.width; i += 37) {
    const util::ColorRGB want = ui::columnColor(ui::ColorChannel::Hue, i, hue.width, now).Rgb();
    EXPECT_TRUE(shows(screen, hue.x + i, hue.y + hue.height / 2, want)) << "column " << i;
  }
  // Its marker: hue 2650 of 3600, a white disc at the top.
  const int marker = ui::markerColumn(ui::ColorChannel::Hue, hue.width, 2650);
  EXPECT_TRUE(shows(screen, hue.x + marker, hue.y + 5, {255, 255, 255, 0}));

  // A drag along the lightness slider, from column 100 to column 300.
  const qt::Widget lightSlider(picker.findChild("lightnessSlider").value_or(qt::Object{}));
  const vt::ScreenRect light = vt::globalGeometry(lightSlider.ptr);
  const int y = light.y + light.height / 2;
  ASSERT_TRUE(run("xdotool mousemove " + std::to_string(light.x + 100) + " " + std::to_string(y) +
                  " mousedown 1 mousemove " + std::to_string(light.x + 200) + " " +
                  std::to_string(y) + " mousemove " + std::to_string(light.x + 300) + " " +
                  std::to_string(y) + " mouseup 1"));
  const int expected = 300 * 1000 / (light.width - 1);
  EXPECT_TRUE(vt::runLoopUntil([&] { return color.Val().L == expected; }, 3000))
      << color.Val().L << " want " << expected;
  vt::runLoopFor(400);
  screen = vt::grabScreen();
  screen.save(SCREENSHOT_DIR "/color_picker_dragged.png");
  EXPECT_TRUE(shows(screen, b.x + 25, b.y + 12, color.Val().Rgb())) << "the swatch follows";

  // Return hides the picker; the values stay.
  ASSERT_TRUE(run("xdotool key Return"));
  EXPECT_TRUE(vt::runLoopUntil([&] { return !picker.Visible(); }, 3000));
  EXPECT_EQ(color.Val().L, expected);
  dispose();
  vt::flushDeferredDeletions();
}

}  // namespace
