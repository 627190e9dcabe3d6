// The input popup as a real popup on an X display (run under xvfb-run):
// placed under its field, closed by Escape and by a click outside as xdotool
// gives them, its buffer kept for the next opening. The screen grab is kept.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/glyph_run.h"
#include "qt/round.h"
#include "qt/widget.h"
#include "ui/editor/ime.h"
#include "ui/helpers/screen_style.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"

namespace {

namespace vt = varnel_testing;

bool run(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

TEST(ImeScreen, PlacedUnderItsFieldAndClosedAsAnyPopup) {
  ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is needed";
  auto [pkg, dispose] = qt::CreatePkg();
  ui::Style st = uitest::TestStyle(pkg);
  st.ColorPalette[ui::ColorKey::ImeBorder] = {255, 0, 0, 0};
  const qt::State<ui::Style> style = qt::UseState<ui::Style>(st, {}, pkg);

  // A window with a field 60 px down its client area.
  qt::Widget window(qt::Object{QtCreateWindow(nullptr, nullptr, 360, 200, nullptr)});
  qt::pushObjectDeletion(window.ptr, pkg);
  window.Move(120, 90);
  qt::Widget field(qt::Object{vt::makeWidget("QWidget", window.ptr)});
  field.Move(30, 60);
  field.Resize(200, 30);
  window.Show();
  ASSERT_TRUE(vt::runLoopUntil([&] { return window.Visible(); }));
  vt::runLoopFor(300);

  const ui::IMEP ime =
      ui::CreateIME(1, nullptr, ui::BelowWidgetP(field), nullptr, style, field, pkg);
  ASSERT_TRUE(ime->Write('X', {}, 'x'));
  ime->Show();
  ASSERT_TRUE(vt::runLoopUntil([&] { return ime->Visible(); }));
  vt::runLoopFor(400);  // until the server shows what was painted

  const qt::Point below = field.MapToGlobal(0, 30);
  const qt::Point corner = ime->window.MapToGlobal(0, 0);
  EXPECT_EQ(corner, below);

  const vt::Image screen = vt::grabScreen();
  ASSERT_FALSE(screen.empty());
  screen.save(SCREENSHOT_DIR "/ime_below_field.png");
  // The red outline starts at the field's bottom-left corner; its pen lies
  // on the edge, half of it inside, so the pixels are half red over white.
  const auto x = static_cast<int>(below.x), y = static_cast<int>(below.y);
  const auto outline = [&](int px, int py) {
    const vt::Pixel p = screen.at(px, py);
    return p.red == 255 && p.green == p.blue && p.green < 200;
  };
  EXPECT_TRUE(outline(x + 20, y));
  EXPECT_TRUE(outline(x, y + 20));
  EXPECT_FALSE(outline(x + 20, y - 1));
  EXPECT_FALSE(outline(x - 1, y + 20));
  EXPECT_FALSE(outline(x + 20, y + 1));

  // Escape, as the keyboard gives it, closes the popup.
  ASSERT_TRUE(run("xdotool key Escape"));
  EXPECT_TRUE(vt::runLoopUntil([&] { return !ime->Visible(); }, 3000)) << "Escape";

  // Shown again: the buffer is still there. A click outside closes it.
  ime->Show();
  ASSERT_TRUE(vt::runLoopUntil([&] { return ime->Visible(); }));
  EXPECT_EQ(ime->buffer.Val(), "x");
  vt::runLoopFor(300);
  const qt::Point outside = window.MapToGlobal(340, 20);
  ASSERT_TRUE(run("xdotool mousemove " + std::to_string(qt::Round(outside.x)) + " " +
                  std::to_string(qt::Round(outside.y)) + " click 1"));
  EXPECT_TRUE(vt::runLoopUntil([&] { return !ime->Visible(); }, 3000)) << "a click outside";
  EXPECT_EQ(ime->buffer.Val(), "x");

  // Below an anchor of its own, rounded half away from zero.
  ime->ShowAt({300.5, 380.4, 40, 20});
  ASSERT_TRUE(vt::runLoopUntil([&] { return ime->Visible(); }));
  EXPECT_EQ(ime->window.MapToGlobal(0, 0), (qt::Point{301, 400}));
  ime->window.Hide();

  dispose();
  vt::flushDeferredDeletions();
}

}  // namespace
