// The dimension window and the variable field's popup as real popups on an X
// display (run under xvfb-run): each placed against its field, the
// dimension window closed by a click outside as xdotool gives it. The
// screen grab is kept.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/actions.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/glyph_run.h"
#include "qt/round.h"
#include "qt/widget.h"
#include "ui/expr/expr_text.h"
#include "ui/fields/dim_field.h"
#include "ui/fields/var_field.h"
#include "ui/helpers/screen_style.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"

namespace {

namespace vt = varnel_testing;

bool run(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

class FieldsScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is needed";
    style = qt::UseState<ui::Style>(uitest::TestStyle(pkg), {}, pkg);

    // A window with a field low in its client area, room above it.
    window = qt::Widget(qt::Object{QtCreateWindow(nullptr, nullptr, 700, 600, nullptr)});
    qt::pushObjectDeletion(window.ptr, pkg);
    window.Move(100, 60);
    field = qt::Widget(qt::Object{vt::makeWidget("QWidget", window.ptr)});
    field.setPropInt("focusPolicy", 0xb);
    field.Move(480, 480);
    field.Resize(180, 50);
    window.Show();
    ASSERT_TRUE(vt::runLoopUntil([&] { return window.Visible(); }));
    vt::runLoopFor(300);
  }
  void TearDown() override {
    root.dispose();
    vt::flushDeferredDeletions();
  }

  qt::CreatedPkg root = qt::CreatePkg();
  const qt::Pkg& pkg = root.pkg;
  qt::State<ui::Style> style;
  qt::Widget window, field;
};

TEST_F(FieldsScreen, TheDimensionWindowSitsAboveItsFieldAndAClickOutsideClosesIt) {
  const ui::dimFieldParts f =
      ui::setupDimField(field, pkg, {ng::Dimension(), ui::kDimPopupAbove, style});
  qt::Action(qt::Object{vt::widgetActions(f.Menu.ptr).back()}).Trigger();
  ASSERT_TRUE(f.Custom->has_value());
  const ui::DimWindow w = **f.Custom;
  ASSERT_TRUE(vt::runLoopUntil([&] { return w.Window.Visible(); }));
  vt::runLoopFor(400);  // until the server shows what was painted

  const vt::ScreenRect win = vt::globalGeometry(w.Window.ptr);
  const vt::ScreenRect fld = vt::globalGeometry(field.ptr);
  EXPECT_EQ(win.x + win.width, fld.x + fld.width);
  EXPECT_EQ(win.y + win.height, fld.y);
  const vt::Image screen = vt::grabScreen();
  ASSERT_FALSE(screen.empty());
  screen.save(SCREENSHOT_DIR "/dimension_window_above_field.png");
  // On the screen: the window's grey ends where the field's white begins.
  const auto white = [&](int x, int y) {
    const vt::Pixel p = screen.at(x, y);
    return p.red > 250 && p.green > 250 && p.blue > 250;
  };
  const int x = fld.x + fld.width - 3;
  EXPECT_FALSE(white(x, fld.y - 1));
  EXPECT_TRUE(white(x, fld.y + 1)) << screen.at(x, fld.y + 1).red << " "
                                   << screen.at(x, fld.y + 1).green << " "
                                   << screen.at(x, fld.y + 1).blue;
  EXPECT_FALSE(white(fld.x + fld.width + 1, fld.y + 1));

  // Typed into a box as the keyboard gives it, the field follows.
  const vt::ScreenRect box = vt::globalGeometry(w.Window.Widgets->MassN.ptr);
  ASSERT_TRUE(run("xdotool mousemove " + std::to_string(box.x + box.width / 2) + " " +
                  std::to_string(box.y + box.height / 2) + " click 1 key ctrl+a type 2"));
  EXPECT_TRUE(vt::runLoopUntil([&] { return f.Value.Val() == ng::dim1(ng::kBaseMass, 2); }, 3000));

  const qt::Point outside = window.MapToGlobal(20, 580);
  ASSERT_TRUE(run("xdotool mousemove " + std::to_string(qt::Round(outside.x)) + " " +
                  std::to_string(qt::Round(outside.y)) + " click 1"));
  EXPECT_TRUE(vt::runLoopUntil([&] { return !f.Custom->has_value(); }, 3000))
      << "a click outside";
  EXPECT_EQ(f.Value.Val(), ng::dim1(ng::kBaseMass, 2));
}

TEST_F(FieldsScreen, TheVariablePopupOpensBelowItsFieldOrAboveWithoutRoom) {
  const ui::varFieldParts f =
      ui::setupVarField(field, pkg, 1, ui::ParseExpr("x").value, style);
  ASSERT_TRUE(f.Popup->Write('Y', {}, 'y'));
  f.Popup->Show();
  ASSERT_TRUE(vt::runLoopUntil([&] { return f.Popup->Visible(); }));
  vt::runLoopFor(300);
  // The field is low on the screen: below it the popup would leave it.
  const vt::ScreenRect popup = vt::globalGeometry(f.Popup->window.ptr);
  const qt::Point top = field.MapToGlobal(0, 0);
  int screenWidth = 0, screenHeight = 0;
  QtGetScreenSize(&screenWidth, &screenHeight);
  ASSERT_GT(top.y + 50 + popup.height, screenHeight) << "no room below";
  EXPECT_EQ((qt::Point{static_cast<double>(popup.x), static_cast<double>(popup.y + popup.height)}),
            top);
  f.Popup->window.Hide();

  // Higher up, with room below, it opens just below the field.
  field.Move(480, 60);
  vt::runLoopFor(200);
  f.Popup->Show();
  ASSERT_TRUE(vt::runLoopUntil([&] { return f.Popup->Visible(); }));
  vt::runLoopFor(300);
  EXPECT_EQ(f.Popup->window.MapToGlobal(0, 0), field.MapToGlobal(0, 50));
  f.Popup->window.Hide();
}

}  // namespace
