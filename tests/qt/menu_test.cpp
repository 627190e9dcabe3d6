// Menus, pop-ups, the menu bar and tool bars.

#include "qt/menu.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/main_window.h"
#include "qt/tool_bar.h"
#include "support/expect_panic.h"
#include "widget_fixture.h"

namespace {

namespace vt = varnel_testing;
using Texts = std::vector<std::string>;

// Menus, the menu bar and tool bars are filled with actions and then checked through what the
// toolkit holds: positions on the screen, action texts and properties. Pop-up points are given in
// a window's coordinates and compared with that window's MapToGlobal, so the expected values don't
// depend on where the window ends up. The last test makes its objects in a subpackage, so that it
// can dispose of them while the fixture's pkg lives on.
class MenuTest : public qttest::WidgetTest {
 protected:
  qt::Action Action(const char* text) { return qt::CreateAction("", text, "", 0, pkg); }
  // A shown window away from the screen's edges, where menus would be moved.
  qt::Widget ShownWindow() {
    qt::Widget window = Make("QWidget");
    window.Move(100, 120);
    window.Resize(200, 200);
    window.Show();
    return window;
  }
};

TEST_F(MenuTest, PopupRoundsThePoint) {
  qt::Widget window = ShownWindow();
  qt::Menu menu = qt::CreateMenu("編集", pkg);
  EXPECT_EQ(menu.getPropString("title"), "編集");
  EXPECT_EQ(menu.getPropString("windowTitle"), "編集");
  menu.AddAction(Action("コピー"));
  struct Case {
    double x, y;
    int px, py;
  };
  // Halves round away from zero: 10.5 gives 11 and -2.5 gives -3. The -0.5 case tells this from
  // adding a half and rounding down, which would give 0 instead of -1.
  for (const Case c : {Case{10.5, 2.5, 11, 3}, Case{-0.5, 0, -1, 0}, Case{3.49, -2.5, 3, -3}}) {
    menu.Popup(window, c.x, c.y);
    ASSERT_TRUE(menu.Visible());
    const qt::Point at = window.MapToGlobal(c.px, c.py);
    const vt::ScreenRect r = vt::globalGeometry(menu.ptr);
    EXPECT_EQ(r.x, at.x) << c.x;
    EXPECT_EQ(r.y, at.y) << c.y;
    // Hidden again so that the Visible check of the next round proves that Popup showed it.
    menu.Hide();
  }
}

TEST_F(MenuTest, PopupAtActionPutsTheEntryThere) {
  qt::Widget window = ShownWindow();
  qt::Menu menu = qt::CreateMenu("", pkg);
  qt::Action first = Action("一"), third = Action("三");
  menu.AddAction(first, Action("二"));
  menu.AddSeparator();
  menu.AddAction(third);
  menu.PopupAtAction(third, window, 20.4, 80.6);
  ASSERT_TRUE(menu.Visible());
  const qt::Point at = window.MapToGlobal(20, 81);
  const vt::ScreenRect r = vt::globalGeometry(menu.ptr);
  EXPECT_EQ(r.x, at.x);
  // The entry, not the menu's corner, goes to the point, so the menu's top lies above it by the
  // height of what precedes the third entry. That height depends on the style, hence no exact
  // number.
  EXPECT_LT(r.y, at.y);
  // Becoming active may take some turns of the loop, while Hide takes effect at once.
  EXPECT_TRUE(vt::runLoopUntil([&] { return menu.IsActive(); }));
  menu.Hide();
  EXPECT_FALSE(menu.IsActive());
}

TEST_F(MenuTest, SubMenusAndMenuBar) {
  auto window = qt::CreateMainWindow(qt::WinMenuBar, "", "", 300, 200, {}, pkg);
  qt::Menu file = qt::CreateMenu("ファイル", pkg), edit = qt::CreateMenu("編集", pkg);
  qt::Menu recent = qt::CreateMenu("最近", pkg);
  file.AddAction(Action("開く"));
  file.AddSeparator();
  file.AddMenu(recent, edit);
  window.Widgets->MenuBar.AddMenu(file, edit);
  EXPECT_EQ(vt::actionTexts(file.ptr), (Texts{"開く", "-", "最近", "編集"}));
  EXPECT_EQ(vt::actionTexts(window.Widgets->MenuBar.ptr), (Texts{"ファイル", "編集"}));
}

TEST_F(MenuTest, AddersWantItems) {
  qt::Menu menu = qt::CreateMenu("", pkg);
  qt::ToolBar bar = qt::CreateToolBar({}, pkg);
  auto window = qt::CreateMainWindow(qt::WinMenuBar, "", "", 100, 100, {}, pkg);
  // An empty list counts as a caller's mistake and panics, instead of leaving the menu or bar
  // silently unchanged.
  EXPECT_PANIC(menu.AddAction(std::span<const qt::Action>{}), "missing arguments");
  EXPECT_PANIC(menu.AddMenu(std::span<const qt::Menu>{}), "missing arguments");
  EXPECT_PANIC(window.Widgets->MenuBar.AddMenu(std::span<const qt::Menu>{}), "missing arguments");
  EXPECT_PANIC(bar.AddAction(std::vector<qt::Action>{}), "missing arguments");
}

TEST_F(MenuTest, ToolBarItems) {
  auto window = qt::CreateMainWindow(qt::WinToolBar, "", "", 400, 100, {}, pkg);
  qt::ToolBar bar = window.Widgets->ToolBar;
  qt::Action undo = Action("元に戻す"), redo = Action("やり直す");
  bar.AddAction(undo, redo);
  bar.AddSeparator();
  qt::Menu view = qt::CreateMenu("表示", pkg);
  bar.AddMenu("", view, pkg);
  qt::Object viewButton{vt::lastToolBarItem(bar.ptr)};
  EXPECT_EQ(viewButton.className(), "QToolButton");
  // The text passed to AddMenu was empty, so the button shows the menu's title.
  EXPECT_EQ(viewButton.getPropString("text"), "表示");
  EXPECT_EQ(viewButton.getPropInt("popupMode"), 2);  // opens at once
  bar.AddExpandingSpacer();
  bar.AddAction(Action("終わり"));
  // The two empty texts are the menu's button and the spacer, which are items of the bar without a
  // text of their own.
  EXPECT_EQ(vt::actionTexts(bar.ptr), (Texts{"元に戻す", "やり直す", "-", "", "", "終わり"}));
  bar.SetTextBesideIcon(true);
  EXPECT_EQ(bar.getPropInt("toolButtonStyle"), 2);
  bar.SetTextBesideIcon(false);
  EXPECT_EQ(bar.getPropInt("toolButtonStyle"), 0);
  window.Show();
  // The spacer takes up the spare width, so the last item starts beyond 300 in a window 400 wide.
  EXPECT_GT(vt::globalGeometry(vt::lastToolBarItem(bar.ptr)).x - vt::globalGeometry(window.ptr).x,
            300);

  qt::ToolBar own = qt::CreateToolBar(window, pkg);
  EXPECT_EQ(own.Window().ptr, window.ptr);
}

TEST_F(MenuTest, MenusGoWithTheirScope) {
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  qt::Menu menu = qt::CreateMenu("m", scope);
  qt::ToolBar bar = qt::CreateToolBar({}, scope);
  qt::Action button = qt::createToolBarMenuAction("go-home", menu, scope);
  // The watches are set up before dispose, while the three objects still exist.
  const vt::ObjectWatch m(menu.ptr), b(bar.ptr), a(button.ptr);
  dispose();
  // Disposal only schedules the deletion of these objects, so it has to be carried out before
  // alive() is asked.
  vt::flushDeferredDeletions();
  EXPECT_FALSE(m.alive() || b.alive() || a.alive());
  EXPECT_PANIC(qt::CreateMenu("m", scope), "use of disposed pkg");
  EXPECT_PANIC(qt::CreateToolBar({}, scope), "use of disposed pkg");
}

}  // namespace
