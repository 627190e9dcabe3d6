/*
 * Wraps the bridge's actions and action groups as Object handles. Setters write properties by name
 * and handlers go through connect. Creation checks the scope, converts the texts, calls the bridge
 * and then pushes the new object's deletion onto the scope. A group reports a trigger as the
 * checked action's index.
 */
#include "qt/action.h"

#include <string>
#include <utility>
#include <vector>

#include "bridge/varnel.h"
#include "qt/icon.h"
#include "qt/native_text.h"

namespace qt {

void Action::OnTrigger(const Pkg& pkg, std::function<void()> handler) const {
  connect("triggered()", pkg, std::move(handler));
}

void Action::SetChecked(bool on) const {
  setPropBool("checked", on);
}

void Action::SetEnabled(bool on) const {
  setPropBool("enabled", on);
}

void Action::SetText(std::string_view text) const {
  setPropString("text", text);
}

void Action::Trigger() const {
  QtActionTrigger(ptr);
}

Action createAction(bool checkable, std::string_view icon, std::string_view text,
                    std::string_view shortcuts, ShortcutOptions options, const Pkg& pkg) {
  // Checked before anything is made: a disposed scope would refuse the deletion pushed below,
  // leaving the new action without an owner.
  requireLive(pkg);
  const UnpackedShortcutOptions o = unpackShortcutOptions(options);
  // Lives until the function returns, so what the conversions below place in it outlasts the
  // bridge call.
  TempPkg tmp;
  const std::vector<std::string> keys = loadShortcuts(shortcuts);
  NativeStrings keyStrings = makeStrings(keys, tmp);
  void* action = QtCreateAction(checkable ? 1 : 0, makeIcon(icon, tmp), makeString(text, tmp),
                                keyStrings.data(), keyStrings.count(), o.autoRepeat ? 1 : 0,
                                o.appWide ? AppShortcut() : WindowShortcut());
  pushObjectDeletion(action, pkg);
  return Action(Object{action});
}

Action CreateAction(std::string_view icon, std::string_view text, std::string_view shortcuts,
                    ShortcutOptions options, const Pkg& pkg) {
  return createAction(false, icon, text, shortcuts, options, pkg);
}

Action CreateCheckableAction(std::string_view icon, std::string_view text,
                             std::string_view shortcuts, ShortcutOptions options, const Pkg& pkg) {
  return createAction(true, icon, text, shortcuts, options, pkg);
}

void ActionGroup::OnCheck(const Pkg& pkg, std::function<void(int)> handler) const {
  connect("triggered(QAction*)", pkg, [group = ptr, handler = std::move(handler)] {
    // The handler gets no QAction argument, so the group is asked which action is checked; a
    // negative index means none.
    const int index = QtActionGroupGetCheckedActionIndex(group);
    if (index >= 0) handler(index);
  });
}

ActionGroup CreateActionGroup(std::span<const Action> actions, const Pkg& pkg) {
  requireLive(pkg);
  void* group = QtCreateActionGroup();
  pushObjectDeletion(group, pkg);
  for (std::size_t i = 0; i < actions.size(); ++i) {
    // The position i is the index OnCheck later reports: with three actions, 0 to 2.
    QtActionGroupAddAction(group, actions[i].ptr, static_cast<int>(i));
  }
  return ActionGroup(Object{group});
}

}  // namespace qt
