// Actions, their shortcuts and triggers, and exclusive groups bound to a
// State.

#include "qt/action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/action_group_state.h"
#include "qt/main_window.h"
#include "qt/menu.h"
#include "support/expect_panic.h"
#include "widget_fixture.h"

namespace {

namespace vt = varnel_testing;

class ActionTest : public qttest::WidgetTest {};

TEST_F(ActionTest, MadeWithTextShortcutsAndIcon) {
  // Shortcuts are given as one string separated by spaces. With 0 as the fourth argument the
  // action doesn't repeat and its shortcuts apply to the window; the 0x11 used below gives
  // repetition and a global context.
  qt::Action save = qt::CreateAction("document-save", "保存", "Ctrl+S Ctrl+Shift+S", 0, pkg);
  EXPECT_EQ(save.getPropString("text"), "保存");
  EXPECT_FALSE(save.getPropBool("checkable"));
  EXPECT_FALSE(save.getPropBool("autoRepeat"));
  EXPECT_EQ(save.getPropInt("shortcutContext"), QtShortcutContext_Window);
  EXPECT_NE(save.getPropString("toolTip").find("Ctrl+S"), std::string::npos);
  qt::Action grid = qt::CreateCheckableAction("", "グリッド", "Menu", 0x11, pkg);
  EXPECT_TRUE(grid.getPropBool("checkable"));
  EXPECT_TRUE(grid.getPropBool("autoRepeat"));
  EXPECT_EQ(grid.getPropInt("shortcutContext"), QtShortcutContext_Global);
  save.SetText("名前を付けて保存");
  save.SetEnabled(false);
  EXPECT_EQ(save.getPropString("text"), "名前を付けて保存");
  EXPECT_FALSE(save.getPropBool("enabled"));
}

TEST_F(ActionTest, ShortcutsTriggerTheAction) {
  auto window = qt::CreateMainWindow(qt::WinMenuBar, "", "", 300, 200, {}, pkg);
  qt::Menu edit = qt::CreateMenu("編集", pkg);
  window.Widgets->MenuBar.AddMenu(edit);
  qt::Action undo = qt::CreateAction("", "元に戻す", "Ctrl+Z", 0, pkg);
  qt::Action redo = qt::CreateAction("", "やり直す", "Ctrl+Y Ctrl+Shift+Z", 0, pkg);
  // The actions have window-wide shortcuts, so they have to be attached to something in the
  // window, here a menu of its menu bar, before key presses can reach them.
  edit.AddAction(undo, redo);
  std::vector<std::string> log;
  undo.OnTrigger(pkg, [&] { log.push_back("undo"); });
  redo.OnTrigger(pkg, [&] { log.push_back("redo"); });
  // Shortcuts depend on where the focus is, so the test stops here if the window can't take it.
  ASSERT_TRUE(vt::focusWidget(window.Widgets->CentralWidget.ptr));
  // The text is the control character that Ctrl with a letter produces: Z is the 26th letter,
  // 0x1a, and Y the 25th, 0x19.
  vt::pressKey(window.ptr, 'Z', QtModifier_Ctrl, "\x1a");
  vt::pressKey(window.ptr, 'Y', QtModifier_Ctrl, "\x19");
  // The text is the same as for plain Ctrl+Z, so only the Shift modifier selects redo here.
  vt::pressKey(window.ptr, 'Z', QtModifier_Ctrl | QtModifier_Shift, "\x1a");
  EXPECT_EQ(log, (std::vector<std::string>{"undo", "redo", "redo"}));
}

TEST_F(ActionTest, TriggerTogglesACheckableAction) {
  qt::Action grid = qt::CreateCheckableAction("", "グリッド", "", 0, pkg);
  int triggered = 0;
  grid.OnTrigger(pkg, [&] { ++triggered; });
  grid.Trigger();
  EXPECT_TRUE(grid.getPropBool("checked"));
  grid.Trigger();
  EXPECT_FALSE(grid.getPropBool("checked"));
  EXPECT_EQ(triggered, 2);
  // Setting the state from code changes the check mark but doesn't count as a trigger, so the
  // counter stays at 2.
  grid.SetChecked(true);
  EXPECT_TRUE(grid.getPropBool("checked"));
  EXPECT_EQ(triggered, 2);
}

TEST_F(ActionTest, ActionsGoWithTheirScope) {
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  qt::Action a = qt::CreateAction("", "a", "", 0, scope);
  const std::vector<qt::Action> actions{a};
  // The watches must exist before dispose, since they are the means of asking afterwards whether
  // the objects are gone.
  const vt::ObjectWatch action(a.ptr), group(qt::CreateActionGroup(actions, scope).ptr);
  dispose();
  // Deletion is deferred to the event loop, so it has to be flushed before the watches are read.
  vt::flushDeferredDeletions();
  EXPECT_FALSE(action.alive() || group.alive());
  EXPECT_PANIC(qt::CreateAction("", "a", "", 0, scope), "use of disposed pkg");
  EXPECT_PANIC(qt::CreateActionGroup(actions, scope), "use of disposed pkg");
}

TEST_F(ActionTest, GroupReportsOnlyACheckedAction) {
  std::vector<qt::Action> actions{qt::CreateCheckableAction("", "a", "", 0, pkg),
                                  qt::CreateCheckableAction("", "b", "", 0, pkg),
                                  qt::CreateAction("", "plain", "", 0, pkg)};
  qt::ActionGroup group = qt::CreateActionGroup(actions, pkg);
  std::vector<int> checks;
  group.OnCheck(pkg, [&](int i) { checks.push_back(i); });
  // The plain action belongs to the group but can't be checked, so triggering it leaves no checked
  // action to report.
  actions[2].Trigger();  // nothing checked
  actions[1].Trigger();
  actions[0].Trigger();
  // An exclusive group doesn't let its checked action be unchecked by a trigger, so index 0 is
  // reported a second time.
  actions[0].Trigger();  // the checked one stays checked
  EXPECT_EQ(checks, (std::vector<int>{1, 0, 0}));
  // The group records each action's position in the vector as a property on the action itself.
  EXPECT_EQ(actions[1].getPropInt("varnelActionIndex"), 1);
}

class BoundGroupTest : public qttest::WidgetTest {
 protected:
  // Makes one checkable action for each value, in the order given; repeated values are allowed.
  // The actions belong to pkg, so they outlive a binding made in a narrower scope.
  std::vector<qt::ActionOption<int>> Options(std::vector<int> values) {
    std::vector<qt::ActionOption<int>> options;
    for (int v : values) {
      options.push_back({qt::CreateCheckableAction("", std::to_string(v), "", 0, pkg), v});
    }
    return options;
  }
  static std::vector<bool> Checked(const std::vector<qt::ActionOption<int>>& options) {
    std::vector<bool> out;
    for (const auto& o : options) out.push_back(o.Action.getPropBool("checked"));
    return out;
  }
};

TEST_F(BoundGroupTest, ChoicesReachTheState) {
  const auto options = Options({0, 1, 0});
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  // Only the binding belongs to scope. The actions and the listener below belong to pkg, so
  // dispose can end the binding while both remain observable.
  qt::State<int> state = qt::BindActionGroup(scope, 0, options);
  EXPECT_EQ(Checked(options), (std::vector<bool>{false, false, true}));  // the last match
  std::vector<int> seen;
  state.OnTxnFinish(pkg, [&] { seen.push_back(state.Val()); });
  options[1].Action.Trigger();
  EXPECT_EQ(seen, std::vector<int>{1});
  EXPECT_EQ(Checked(options), (std::vector<bool>{false, true, false}));
  // The value doesn't change, yet the transaction still finishes, so the listener runs again and
  // records a second 1.
  options[1].Action.Trigger();  // chosen again: stored again
  EXPECT_EQ(seen, (std::vector<int>{1, 1}));
  options[0].Action.Trigger();
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 0}));
  dispose();
  // Ending the binding also clears the check marks. A later trigger still reaches the action but
  // no longer the state, so seen doesn't grow.
  EXPECT_EQ(Checked(options), (std::vector<bool>{false, false, false}));
  options[1].Action.Trigger();
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 0}));
}

TEST_F(BoundGroupTest, UnmatchedInitialValueChecksNone) {
  const auto options = Options({0, 1});
  // No option has the value 5. The state keeps it as it is until the user's first choice replaces
  // it.
  qt::State<int> state = qt::BindActionGroup(pkg, 5, options);
  EXPECT_EQ(Checked(options), (std::vector<bool>{false, false}));
  EXPECT_EQ(state.Val(), 5);
  options[0].Action.Trigger();
  EXPECT_EQ(state.Val(), 0);
}

TEST_F(BoundGroupTest, TextValues) {
  std::vector<qt::ActionOption<std::string>> options{
      {qt::CreateCheckableAction("", "厳密", "", 0, pkg), "exact"},
      {qt::CreateCheckableAction("", "数値", "", 0, pkg), "numeric"}};
  // The type is spelled out because the string literal would not be deduced as std::string.
  qt::State<std::string> mode = qt::BindActionGroup<std::string>(pkg, "numeric", options);
  EXPECT_TRUE(options[1].Action.getPropBool("checked"));
  options[0].Action.Trigger();
  EXPECT_EQ(mode.Val(), "exact");
}

TEST_F(BoundGroupTest, DisposedScopeMakesNoGroup) {
  const auto options = Options({0});
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  dispose();
  EXPECT_PANIC(qt::BindActionGroup(scope, 0, options), "use of disposed pkg");
  // The option's value 0 matches the initial value, so a check mark here would mean that the
  // actions had been touched before the scope was refused.
  EXPECT_FALSE(options[0].Action.getPropBool("checked"));
}

}  // namespace
