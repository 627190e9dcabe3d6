// Shortcut texts and shortcuts on widgets, windows and the application,
// pressed through the window system.

#include "qt/shortcut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/varnel.h"
#include "form_fixture.h"
#include "qt/main_window.h"
#include "qt/menu.h"
#include "qt/window.h"

namespace {

using qttest::FormXml;
using qttest::W;
using Keys = std::vector<std::string>;
namespace vt = varnel_testing;

// Checks shortcut texts first, then shortcuts pressed through the window system. The text tests
// split a list at its spaces, expand the Menu key, unpack option bits and describe key sequences.
// The others open windows, set the focus, send keys and compare a counter that the handler raises.
// Setting the focus before sending keys matters, because it decides whether a window or widget
// shortcut fires.
TEST(LoadShortcuts, SplitsAndExpandsWholePieces) {
  const std::pair<std::string, Keys> cases[] = {
      {"", {}},
      {"Menu", {"Menu", "Shift+F10"}},
      {"Ctrl+Menu", {"Ctrl+Menu", "Ctrl+Shift+F10"}},
      {"Shift+Menu", {"Shift+Menu"}},
      {"Ctrl+Y Ctrl+Shift+Z", {"Ctrl+Y", "Ctrl+Shift+Z"}},
      {"Menu Ctrl+Menu", {"Menu", "Shift+F10", "Ctrl+Menu", "Ctrl+Shift+F10"}},
  };
  // A piece that is exactly Menu or Ctrl+Menu is followed at once by a second key in which
  // Shift+F10 stands for Menu. Shift+Menu stays alone.
  for (const auto& [text, keys] : cases) EXPECT_EQ(qt::loadShortcuts(text), keys) << text;
}

TEST(ShortcutOptions, Unpack) {
  const auto none = qt::unpackShortcutOptions(0);
  EXPECT_FALSE(none.autoRepeat || none.appWide);
  const auto both = qt::unpackShortcutOptions(0x11);
  EXPECT_TRUE(both.autoRepeat && both.appWide);
  // 0xEE is the complement of 0x11 within a byte, so with all the other bits set both options must
  // still read as off.
  const auto other = qt::unpackShortcutOptions(0xEE);
  EXPECT_FALSE(other.autoRepeat || other.appWide);
}

TEST(DescribeKeySequence, NativeText) {
  EXPECT_EQ(qt::DescribeKeySequence("ctrl+shift+z"), "Ctrl+Shift+Z");
  // The arrow keys in the toolkit's own (translated) words.
  EXPECT_EQ(qt::DescribeKeySequence("Alt+Shift+Up"), "Alt+Shift+↑");
  EXPECT_EQ(qt::DescribeKeySequence(""), "");
}

struct Pair {
  qt::LineEdit First;
  qt::LineEdit Second;
};
ZENTRIVO_WIDGET_RECORD(Pair, First, Second)

class ShortcutTest : public qttest::WidgetTest {
 protected:
  qt::Window<Pair> Load() {
    return qt::LoadWindow<Pair>(FormXml(W("QLineEdit", "first") + W("QLineEdit", "second")), 0, {},
                                pkg);
  }
  // Ctrl + the letter key to the focus widget of the widget's window.
  static void PressCtrl(const qt::Widget& w, char letter, bool repeat = false) {
    // With Ctrl held, the text of a letter key is its control character: 'W' - 'A' + 1 = 23. The
    // letter must be an upper-case one from A to Z for this to hold.
    const std::string control(1, static_cast<char>(letter - 'A' + 1));
    vt::pressKey(w.ptr, letter, QtModifier_Ctrl, control, repeat);
  }
};

TEST_F(ShortcutTest, WindowShortcutActsInTheActiveWindow) {
  auto a = Load();
  auto b = Load();
  int fired = 0;
  a.OnShortcut("Ctrl+W", 0, pkg, [&] { ++fired; });
  ASSERT_TRUE(vt::focusWidget(b.Widgets->First.ptr));
  PressCtrl(b, 'W');
  EXPECT_EQ(fired, 0);
  // The focus goes to Second, a widget that has no shortcut itself: for a window shortcut it is
  // enough that its window is active.
  ASSERT_TRUE(vt::focusWidget(a.Widgets->Second.ptr));
  PressCtrl(a, 'W');
  EXPECT_EQ(fired, 1);
  PressCtrl(a, 'W', true);  // held: no repeat without the option
  EXPECT_EQ(fired, 1);
}

TEST_F(ShortcutTest, WidgetShortcutNeedsTheFocus) {
  auto w = Load();
  int fired = 0, appWide = 0;
  // Function keys: line edits keep some Ctrl+letter keys for themselves.
  const int f7 = QtKey_F1 + 6, f8 = QtKey_F1 + 7;
  w.Widgets->First.OnShortcut("F7", qt::AutoRepeat, pkg, [&] { ++fired; });
  // AppWide overrides the widget context: no focus needed.
  w.Widgets->First.OnShortcut("F8", qt::AppWide, pkg, [&] { ++appWide; });
  ASSERT_TRUE(vt::focusWidget(w.Widgets->Second.ptr));
  vt::pressKey(w.ptr, f7, 0, "");
  vt::pressKey(w.ptr, f8, 0, "");
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(appWide, 1);
  ASSERT_TRUE(vt::focusWidget(w.Widgets->First.ptr));
  vt::pressKey(w.ptr, f7, 0, "");
  vt::pressKey(w.ptr, f7, 0, "", true);
  // The press and its held repeat both count because of AutoRepeat. The F7 sent earlier, while
  // Second had the focus, added nothing.
  EXPECT_EQ(fired, 2);

  // While a menu of another window holds the keyboard, the widget has no
  // focus that counts.
  qt::Menu menu = qt::CreateMenu("m", pkg);
  menu.Popup(w, 0, 0);
  // The menu has to be on screen before the focus is checked, so the loop runs until it is.
  ASSERT_TRUE(vt::runLoopUntil([&] { return menu.Visible(); }));
  EXPECT_FALSE(w.Widgets->First.HasFocus());
  vt::pressKey(w.Widgets->First.ptr, f7, 0, "");
  EXPECT_EQ(fired, 2);
  menu.Hide();
}

TEST_F(ShortcutTest, EnterKeyIsBothKeys) {
  auto w = Load();
  int fired = 0;
  w.OnEnterKey(pkg, [&] { ++fired; });
  ASSERT_TRUE(vt::focusWidget(w.Widgets->First.ptr));
  vt::pressKey(w.ptr, QtKey_Enter1, 0, "\r");
  vt::pressKey(w.ptr, QtKey_Enter2, 0, "\r");
  // The extra keypad bit must not keep the key from matching, or the count would stay at 2.
  vt::pressKey(w.ptr, QtKey_Enter2, 0x20000000, "\r");  // as the keypad sends it
  EXPECT_EQ(fired, 3);
}

TEST_F(ShortcutTest, CloseShortcutAddsEscapeOnModalWindows) {
  for (const bool modal : {false, true}) {
    auto w = qt::CreateMainWindow(modal ? qt::WinModal : 0, "", "", 200, 100, {}, pkg);
    int fired = 0;
    auto [scope, dispose] = qt::CreateSubpkg(pkg);
    w.OnCloseShortcut(scope, [&] { ++fired; });
    ASSERT_TRUE(vt::focusWidget(w.Widgets->CentralWidget.ptr));
    vt::pressKey(w.ptr, QtKey_Escape, 0, "\x1b");
    // Escape reaches the handler on the modal window only, so that round stays one ahead: 1 then
    // 2, against 0 then 1.
    EXPECT_EQ(fired, modal ? 1 : 0) << modal;
    PressCtrl(w, 'W');
    EXPECT_EQ(fired, modal ? 2 : 1) << modal;
    dispose();
    // The handler's scope has ended, so Ctrl+W must leave the count as it was.
    PressCtrl(w, 'W');
    EXPECT_EQ(fired, modal ? 2 : 1) << modal;
    // The window belongs to the fixture's scope, not to the one just disposed, and would still be
    // showing in the next round.
    w.Hide();
  }
}

}  // namespace
