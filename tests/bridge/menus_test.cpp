// Actions and their tooltips, action groups, shortcuts, menus and tool bars.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "callback_fixture.h"
#include "native.h"

namespace {

using bridgetest::Recorder;
using bridgetest::String;
using bridgetest::StringHandle;
using bridgetest::TakeText;
namespace vt = varnel_testing;

// Actions, shortcuts, menus and tool bars are built through the C interface, operated by triggers,
// keys and pop-ups, and read back by property, position or recorded callback. Tip builds the
// tooltip expected for an action with a shortcut. In MenusTest, Action makes an action from plain
// strings, and Own notes objects without a parent for deletion in TearDown. Main windows are
// deleted by their tests and take their bars with them, while menus and actions used in them stay
// with the fixture.
std::string Tip(const std::string& text, const std::string& shortcut) {
  return "<p style='white-space:pre'>" + text +
         "&nbsp;&nbsp;<span style='color:gray;font-size:small;'>" + shortcut + "</span></p>";
}

class MenusTest : public bridgetest::CallbackTest {
 protected:
  // The objects go before the base class cleans up, in the order in which they were made. An
  // object that a test deletes itself must not be given to Own, or it would be deleted twice.
  void TearDown() override {
    for (void* o : objects_) vt::deleteObject(o);
    CallbackTest::TearDown();
  }
  // A parentless object of the library, deleted after the test.
  void* Own(void* object) {
    objects_.push_back(object);
    return object;
  }
  void* Action(const std::string& text, std::vector<std::string> keys = {}, int checkable = 0) {
    // The handles passed on are plain pointers into these strings, so the strings have to live
    // until the call below has returned. Without keys the count is 0.
    std::vector<StringHandle> owned;
    std::vector<_QtString*> handles;
    for (const std::string& k : keys) {
      owned.push_back(String(k));
      handles.push_back(owned.back().get());
    }
    return Own(QtCreateAction(checkable, nullptr, String(text).get(), handles.data(),
                              static_cast<int>(handles.size()), 0, QtShortcutContext_Window));
  }

 private:
  std::vector<void*> objects_;
};

TEST_F(MenusTest, ToolTipShowsTheFirstShortcut) {
  void* save = Action("保存", {"Ctrl+S", "Ctrl+Shift+S"});
  EXPECT_EQ(TakeText(QtObjectGetPropString(save, "toolTip")), Tip("保存", "Ctrl+S"));
  EXPECT_EQ(TakeText(QtObjectGetPropString(save, "text")), "保存");

  // Without a shortcut the tooltip is the bare text, with no markup.
  EXPECT_EQ(TakeText(QtObjectGetPropString(Action("開く"), "toolTip")), "開く");

  // One pass: a "%2" in the text is not the shortcut's place.
  void* percent = Action("100%2 拡大", {"F5"});
  // Filling in the text first and the shortcut in a second pass would turn the text into "100F5
  // 拡大".
  EXPECT_EQ(TakeText(QtObjectGetPropString(percent, "toolTip")), Tip("100%2 拡大", "F5"));

  // The tooltip follows the text.
  QtObjectSetPropString(save, "text", String("名前を付けて保存").get());
  EXPECT_EQ(TakeText(QtObjectGetPropString(save, "toolTip")), Tip("名前を付けて保存", "Ctrl+S"));
}

TEST_F(MenusTest, TriggerTogglesACheckableAction) {
  void* action = Action("グリッド", {}, 1);
  const vt::SignalCounter triggered(action, "triggered()");
  QtActionTrigger(action);
  EXPECT_EQ(triggered.count(), 1);
  EXPECT_EQ(QtObjectGetPropBool(action, "checked"), 1);
  QtActionTrigger(action);
  EXPECT_EQ(QtObjectGetPropBool(action, "checked"), 0);
  // The signal comes for checking and for unchecking alike.
  EXPECT_EQ(triggered.count(), 2);
}

TEST_F(MenusTest, GroupReportsTheCheckedIndex) {
  void* group = Own(QtCreateActionGroup());
  std::vector<void*> actions;
  // The indexes differ from the positions 0, 1 and 2, so returning a position in place of the
  // given index would fail.
  for (const int index : {10, 20, 30}) {
    actions.push_back(Action("選択 " + std::to_string(index), {}, 1));
    QtActionGroupAddAction(group, actions.back(), index);
  }
  // Nothing is checked yet, which reads as -1, as does a null group at the end.
  EXPECT_EQ(QtActionGroupGetCheckedActionIndex(group), -1);
  QtActionTrigger(actions[1]);
  EXPECT_EQ(QtActionGroupGetCheckedActionIndex(group), 20);
  // The index is also kept on the action itself, as a property.
  EXPECT_EQ(QtObjectGetPropInt(actions[1], "varnelActionIndex"), 20);
  QtActionTrigger(actions[2]);  // exclusive
  EXPECT_EQ(QtActionGroupGetCheckedActionIndex(group), 30);
  EXPECT_EQ(QtObjectGetPropBool(actions[1], "checked"), 0);
  EXPECT_EQ(QtActionGroupGetCheckedActionIndex(nullptr), -1);
}

TEST_F(MenusTest, ShortcutFiresInItsWindow) {
  void* window = Widget();
  void* edit = Widget("QLineEdit", window);
  void* save = QtCreateShortcut(String("Ctrl+S").get(), 0, QtShortcutContext_Window, window);
  // "Nothing" names no key. The shortcut is connected all the same, so that if it fired for some
  // key it would show up in the log as 2.
  void* bad = QtCreateShortcut(String("Ctrl+Nothing").get(), 0, QtShortcutContext_Window, window);
  ASSERT_NE(save, nullptr);
  void* c1 = QtConnect(save, "activated()", RecordCallback, 1);
  void* c2 = QtConnect(bad, "activated()", RecordCallback, 2);
  // A window shortcut needs its window active, so the test stops here if the focus cannot be had.
  ASSERT_TRUE(vt::focusWidget(edit));
  // The text is the control character that goes with the key: S is 0x53, and its low five bits
  // give 0x13.
  vt::pressKey(edit, 'S', QtModifier_Ctrl, "\x13");
  vt::releaseKey(edit, 'S', QtModifier_Ctrl, "\x13");
  // Ctrl+N and a plain A must not set off the shortcut with the unreadable key.
  vt::pressKey(edit, 'N', QtModifier_Ctrl, "\x0e");
  vt::pressKey(edit, 'A', 0, "a");
  EXPECT_EQ(Recorder::Log(), std::vector<uint64_t>{1});
  QtDeleteObjectLater(c1);
  QtDeleteObjectLater(c2);
  // A shortcut needs a widget to belong to; without one there is none.
  EXPECT_EQ(QtCreateShortcut(String("F5").get(), 0, 0, nullptr), nullptr);
}

TEST_F(MenusTest, MenuPopsUpAtTheWidgetPoint) {
  void* window = Widget();
  // Moved away from the screen's corner, so that widget and screen coordinates differ and a
  // missing conversion would show.
  QtWidgetMove(window, 30, 40);
  QtWidgetResize(window, 200, 100);
  QtWidgetShow(window);
  void* menu = Own(QtCreateMenu(String("編集").get()));
  EXPECT_EQ(TakeText(QtObjectGetPropString(menu, "title")), "編集");
  EXPECT_EQ(TakeText(QtObjectGetPropString(menu, "windowTitle")), "編集");
  void* copy = Action("コピー");
  void* paste = Action("貼り付け");
  QtMenuAddAction(menu, copy);
  QtMenuAddSeparator(menu);
  QtMenuAddAction(menu, paste);
  // The submenu is given to Own as well, as it was made without a parent.
  void* sub = Own(QtCreateMenu(String("その他").get()));
  QtMenuAddMenu(menu, sub);

  int sx = 0, sy = 0, x = 0, y = 0;
  QtWidgetMapToGlobal(window, 10, 20, &sx, &sy);
  QtMenuPopup(menu, window, 10, 20);
  EXPECT_TRUE(vt::isVisible(menu));
  QtWidgetGetPosition(menu, &x, &y);
  EXPECT_EQ(x, sx);
  EXPECT_EQ(y, sy);
  QtWidgetHide(menu);

  // With "paste" under the point: the menu sits higher.
  QtMenuPopupAtAction(menu, paste, window, 10, 60);
  QtWidgetGetPosition(menu, &x, &y);
  QtWidgetMapToGlobal(window, 10, 60, &sx, &sy);
  EXPECT_EQ(x, sx);
  // "copy" and the separator lie above "paste", so the top of the menu ends up above the point,
  // while the left edge stays on it.
  EXPECT_LT(y, sy);
  QtWidgetHide(menu);
}

TEST_F(MenusTest, MenuBarAndToolBars) {
  void* window = QtCreateMainWindow(nullptr, nullptr, 400, 300, nullptr);
  void* bar = QtMainWindowCreateMenuBar(window);
  void* file = Own(QtCreateMenu(String("ファイル").get()));
  QtMenuBarAddMenu(bar, file);
  void* tools = QtMainWindowCreateToolBar(window);
  void* undo = Action("元に戻す");
  QtToolBarAddAction(tools, undo);
  QtToolBarAddSeparator(tools);
  // Width, then height: both are minimum sizes, so 0 and 12 leave the width free and ask for 12
  // pixels of height.
  QtToolBarAddSpacing(tools, 0, 12);
  void* spacing = vt::lastToolBarItem(tools);
  EXPECT_EQ(QtObjectGetPropInt(spacing, "minimumHeight"), 12);
  EXPECT_EQ(QtObjectGetPropInt(spacing, "minimumWidth"), 0);
  // What follows the expanding spacer sits at the far end.
  QtToolBarAddExpandingSpacer(tools);
  void* redo = Action("やり直す");
  QtToolBarAddAction(tools, redo);
  QtWidgetShow(window);
  int x = 0, y = 0, w = 0, h = 0;
  QtWidgetGetPosition(QtToolBarWidgetForAction(tools, redo), &x, &y);
  QtWidgetGetSize(QtToolBarWidgetForAction(tools, redo), &w, &h);
  // The window is 400 wide, so a right edge beyond 380 puts the button at the far end, pushed
  // there by the spacer.
  EXPECT_GT(x + w, 380);
  void* button = QtToolBarWidgetForAction(tools, undo);
  EXPECT_EQ(TakeText(QtObjectGetClassName(button)), "QToolButton");
  // An action that was not added to this bar has no button there.
  EXPECT_EQ(QtToolBarWidgetForAction(tools, Action("ない")), nullptr);
  QtToolBarSetTextBesideIcon(tools, 1);
  EXPECT_EQ(QtObjectGetPropInt(tools, "toolButtonStyle"), 2);  // Qt::ToolButtonTextBesideIcon
  QtToolBarSetTextBesideIcon(tools, 0);
  EXPECT_EQ(QtObjectGetPropInt(tools, "toolButtonStyle"), 0);  // Qt::ToolButtonIconOnly

  void* own = QtCreateToolBar(window);
  EXPECT_EQ(QtWidgetGetWindow(own), window);
  // Takes the menu bar and the tool bars along. The menu and the actions were given to Own and
  // must outlive the window, as TearDown still deletes them.
  vt::deleteObject(window);
}

TEST_F(MenusTest, ToolBarMenuButton) {
  void* menu = Own(QtCreateMenu(String("表示").get()));
  void* bar = Own(QtCreateToolBar(nullptr));
  _QtIcon* none = QtCreateNullIcon();
  _QtIcon* icon = QtCreateIconFromStock(String("go-home").get());
  void* plain = Own(QtCreateToolBarMenuAction(none, menu));
  void* pictured = Own(QtCreateToolBarMenuAction(icon, menu));
  // Both icons go before the buttons exist, so the actions have to keep what they need of them.
  QtDeleteIcon(none);
  QtDeleteIcon(icon);
  QtToolBarAddAction(bar, plain);
  QtToolBarAddAction(bar, pictured);
  QtWidgetShow(bar);
  void* plainButton = QtToolBarWidgetForAction(bar, plain);
  void* picturedButton = QtToolBarWidgetForAction(bar, pictured);
  EXPECT_EQ(TakeText(QtObjectGetPropString(plainButton, "text")), "表示");
  // The padding is set only where the title stands in for an icon; the button with a picture keeps
  // an empty style sheet.
  EXPECT_EQ(TakeText(QtObjectGetPropString(plainButton, "styleSheet")),
            "QToolButton { padding: 5px 10px 5px 10px; }");
  EXPECT_EQ(TakeText(QtObjectGetPropString(picturedButton, "styleSheet")), "");
  EXPECT_EQ(QtObjectGetPropInt(plainButton, "popupMode"), 2);  // InstantPopup
  // The plain one shows its title with room around it; the other only its
  // icon, so it is narrower.
  int plainWidth = 0, picturedWidth = 0, h = 0;
  QtWidgetGetSizeHint(plainButton, &plainWidth, &h);
  QtWidgetGetSizeHint(picturedButton, &picturedWidth, &h);
  EXPECT_GT(plainWidth, picturedWidth + 20);
  EXPECT_EQ(QtCreateToolBarMenuAction(nullptr, nullptr), nullptr);
}

TEST_F(MenusTest, PopupBelowToolButton) {
  void* window = QtCreateMainWindow(nullptr, nullptr, 400, 300, nullptr);
  QtWidgetMove(window, 20, 30);
  void* tools = QtMainWindowCreateToolBar(window);
  void* action = Action("表示");
  // An action in front moves the tested button away from the window's left edge at 20, which the
  // check of x > 20 below relies on.
  QtToolBarAddAction(tools, Action("前"));
  QtToolBarAddAction(tools, action);
  QtWidgetShow(window);
  void* menu = Own(QtCreateMenu(String("表示").get()));
  QtMenuAddAction(menu, Action("拡大"));

  void* button = QtToolBarWidgetForAction(tools, action);
  int w = 0, h = 0, sx = 0, sy = 0, x = 0, y = 0;
  QtWidgetGetSize(button, &w, &h);
  // (0, h) is the button's lower left corner, where the menu's upper left corner should come to
  // lie.
  QtWidgetMapToGlobal(button, 0, h, &sx, &sy);
  QtMenuPopupBelowToolButton(menu, action);
  ASSERT_TRUE(vt::isVisible(menu));
  QtWidgetGetPosition(menu, &x, &y);
  EXPECT_EQ(x, sx);
  EXPECT_EQ(y, sy);
  EXPECT_GT(x, 20);
  QtWidgetHide(menu);

  // An action only in a menu: nothing.
  void* elsewhere = Action("ほか");
  // This action has no tool button to open below. The menu was hidden just before, so it must
  // simply stay hidden.
  QtMenuAddAction(Own(QtCreateMenu(nullptr)), elsewhere);
  QtMenuPopupBelowToolButton(menu, elsewhere);
  EXPECT_FALSE(vt::isVisible(menu));
  vt::deleteObject(window);
}

TEST_F(MenusTest, OpenMenuHoldsTheKeyboard) {
  void* window = Widget();
  void* edit = Widget("QLineEdit", window);
  // The edit must really have the focus first, or the 0 read while the menu is open would prove
  // nothing.
  ASSERT_TRUE(vt::focusWidget(edit));
  void* menu = Own(QtCreateMenu(String("m").get()));
  QtMenuAddAction(menu, Action("a"));
  QtMenuPopup(menu, edit, 0, 0);
  EXPECT_EQ(QtWidgetHasFocus(edit), 0);
  QtWidgetHide(menu);
  // Hiding the menu is enough: the edit has the focus back without being focused again.
  EXPECT_EQ(QtWidgetHasFocus(edit), 1);
}

TEST_F(MenusTest, GroupMayGoBeforeItsActions) {
  // Not given to Own, because the test deletes the group itself.
  void* group = QtCreateActionGroup();
  void* action = Action("a", {}, 1);
  QtActionGroupAddAction(group, action, 1);
  vt::deleteObject(group);
  // The action survives its group and can still be checked.
  QtActionTrigger(action);
  EXPECT_EQ(QtObjectGetPropBool(action, "checked"), 1);
}

}  // namespace
