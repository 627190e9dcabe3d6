/*
 * Builds a main window in each test and reads it back through the widget-testing helpers. Menu
 * titles and outlines are compared as text, and simulated keys show which action fires or whether
 * the keyboard menu opens. Creating the window does not show it, so the tests that send keys focus
 * it first. The scope made in SetUp owns what a test creates, and TearDown disposes it.
 */
#include "ui/windows/mainwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/menus.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "ui/typeset/typeset_fixture.h"

namespace ui {
namespace {

namespace vt = varnel_testing;

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { pkg_ = qt::CreatePkg().pkg; }
  // Deletions that the dispose leaves queued are run here, so that no widget of this test lives on
  // into the next one.
  void TearDown() override {
    pkg_.dispose();
    vt::flushDeferredDeletions();
  }
  static void key(const qt::WindowBase& w, int code, int modifiers) {
    vt::pressKey(w.ptr, code, modifiers, "");
    vt::releaseKey(w.ptr, code, modifiers, "");
    vt::processPendingEvents();
  }
  qt::Pkg pkg_;
};

TEST_F(MainWindowTest, MenuBarListsEveryCommandWithItsKeys) {
  const MainWindow w = CreateMainWindow(EmptyWorksheetMenus(), pkg_);
  uitest::expectGoldenText("windows/main_window_menu_bar.txt",
                   vt::menuOutline(w.Window.Widgets->MenuBar.ptr));
}

TEST_F(MainWindowTest, WindowHasMenuBarOnlyTitleAndSize) {
  const MainWindow w = CreateMainWindow(EmptyWorksheetMenus(), pkg_);
  EXPECT_EQ(w.Window.Title(), "Zentrivo");
  EXPECT_EQ(w.Window.Size(), (qt::Extent{840, 480}));
  EXPECT_TRUE(w.Window.Widgets->MenuBar.ptr);
  EXPECT_FALSE(w.Window.Widgets->ToolBar.ptr);
  EXPECT_FALSE(w.Window.Widgets->StatusBar.ptr);
  EXPECT_FALSE(w.Window.getPropBool("modal"));
  EXPECT_FALSE(w.Window.Visible());
}

TEST_F(MainWindowTest, KeyboardMenuHoldsTheSixMenus) {
  const MainWindow w = CreateMainWindow(EmptyWorksheetMenus(), pkg_);
  EXPECT_EQ(w.AllMenus.getPropString("title"), "メニュー");
  const std::vector<std::string> titles = {"ファイル", "編集", "オプション", "数式", "ツール", "ヘルプ"};
  EXPECT_EQ(vt::actionTexts(w.AllMenus.ptr), titles);
  EXPECT_EQ(vt::actionTexts(w.Window.Widgets->MenuBar.ptr), titles);
  // The same menus, not copies: the outline under each title is the same.
  EXPECT_EQ(vt::menuOutline(w.AllMenus.ptr), vt::menuOutline(w.Window.Widgets->MenuBar.ptr));
}

TEST_F(MainWindowTest, WindowKeysTriggerTheirActions) {
  const MainWindow w = CreateMainWindow(EmptyWorksheetMenus(), pkg_);
  const MainWindowActions& a = w.Actions;
  ASSERT_TRUE(vt::focusWidget(w.Window.ptr));
  struct Row {
    const char* keys;
    int key, modifiers;
    std::vector<int> triggered;  // New, Open, Save, Quit
  };
  const int ctrl = QtModifier_Ctrl, shift = QtModifier_Shift;
  const Row rows[] = {
      {"Ctrl+N", 'N', ctrl, {1, 0, 0, 0}},
      {"Ctrl+Shift+N", 'N', ctrl | shift, {1, 0, 0, 0}},
      {"Ctrl+O", 'O', ctrl, {0, 1, 0, 0}},
      {"Ctrl+Shift+O", 'O', ctrl | shift, {0, 1, 0, 0}},
      {"Ctrl+S", 'S', ctrl, {0, 0, 1, 0}},
      {"Ctrl+Q", 'Q', ctrl, {0, 0, 0, 1}},
      {"Ctrl+W", 'W', ctrl, {0, 0, 0, 1}},
  };
  for (const Row& row : rows) {
    // The handlers hold a reference to seen, which lives for one row only. Their scope is disposed
    // before the row ends, so a later key cannot reach the handlers of an earlier row.
    const qt::CreatedPkg scope = qt::CreateSubpkg(pkg_);
    std::vector<int> seen(4, 0);
    const std::vector<qt::Action> watched = {a.New, a.Open, a.Save, a.Quit};
    for (std::size_t i = 0; i < watched.size(); ++i) {
      watched[i].OnTrigger(scope.pkg, [&seen, i] { ++seen[i]; });
    }
    key(w.Window, row.key, row.modifiers);
    // The whole vector is compared, so a key that also fires a second action, or its own action
    // twice, fails the row.
    EXPECT_EQ(seen, row.triggered) << row.keys;
    scope.dispose();
  }
}

TEST_F(MainWindowTest, CtrlMenuOpensTheKeyboardMenuAtTheTopLeft) {
  const MainWindow w = CreateMainWindow(EmptyWorksheetMenus(), pkg_);
  ASSERT_TRUE(vt::focusWidget(w.Window.ptr));
  for (const int k : {QtKey_Menu, static_cast<int>(0x01000039) /* F10 */}) {
    // The Menu key is pressed with Ctrl alone, F10 with Ctrl and Shift.
    const int modifiers = k == QtKey_Menu ? QtModifier_Ctrl : QtModifier_Ctrl | QtModifier_Shift;
    vt::pressKey(w.Window.ptr, k, modifiers, "");
    vt::processPendingEvents();
    EXPECT_TRUE(w.AllMenus.Visible()) << k;
    const vt::ScreenRect menu = vt::globalGeometry(w.AllMenus.ptr);
    const qt::Point origin = w.Window.MapToGlobal(0, 0);
    EXPECT_EQ(menu.x, origin.x);
    EXPECT_EQ(menu.y, origin.y);
    // Hiding the menu and focusing the window again lets the second key start from the same state
    // as the first.
    w.AllMenus.Hide();
    vt::processPendingEvents();
    vt::focusWidget(w.Window.ptr);
  }
}

}  // namespace
}  // namespace ui
