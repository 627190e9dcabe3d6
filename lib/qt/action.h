#pragma once
// Commands: actions (a menu entry or tool-bar button with an icon, a text
// and shortcuts) and exclusive groups of checkable ones. Actions have no
// parent; each is deleted, on the event loop, when the scope it was made
// with is disposed. GUI thread only.

#include <functional>
#include <span>
#include <string_view>

#include "qt/object.h"
#include "qt/pkg.h"
#include "qt/shortcut.h"

namespace qt {

struct Action : Object {
  Action() = default;
  explicit Action(Object o) : Object(o) {}

  // "triggered()"
  void OnTrigger(const Pkg& pkg, std::function<void()> handler) const;
  void SetChecked(bool on) const;
  void SetEnabled(bool on) const;
  void SetText(std::string_view text) const;
  // As if the user chose it: a checkable action toggles, then "triggered()".
  void Trigger() const;
};

// The icon text is that of makeIcon; the shortcuts act while the action's
// window is active, or anywhere with AppWide. Its tool tip shows the text
// and the first shortcut.
Action createAction(bool checkable, std::string_view icon, std::string_view text,
                    std::string_view shortcuts, ShortcutOptions options, const Pkg& pkg);
Action CreateAction(std::string_view icon, std::string_view text, std::string_view shortcuts,
                    ShortcutOptions options, const Pkg& pkg);
Action CreateCheckableAction(std::string_view icon, std::string_view text,
                             std::string_view shortcuts, ShortcutOptions options, const Pkg& pkg);

struct ActionGroup : Object {
  ActionGroup() = default;
  explicit ActionGroup(Object o) : Object(o) {}

  // After every trigger of one of its actions, the position of the checked
  // one in the list the group was made from; nothing while none is checked.
  void OnCheck(const Pkg& pkg, std::function<void(int index)> handler) const;
};

// Checking one of the actions unchecks the others.
ActionGroup CreateActionGroup(std::span<const Action> actions, const Pkg& pkg);

}  // namespace qt
