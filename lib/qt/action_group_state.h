#pragma once
// An exclusive choice among checkable actions held in a State: the action
// whose value the State holds is checked, and choosing an action stores its
// value. GUI thread only.

#include <cstddef>
#include <memory>
#include <vector>

#include "qt/action.h"
#include "qt/pkg.h"
#include "qt/state.h"

namespace qt {

template <class T>
struct ActionOption {
  qt::Action Action;
  T Value;
};

// The non-generic part: unchecks every action when the scope is disposed
// (pushed first, so that it runs last, after the group is gone), makes the
// group and checks the action at `checked` (none for -1).
ActionGroup bindActionGroup(const Pkg& pkg, std::vector<Action> actions, int checked);

// A State holding `initial`; the option with that value is checked (the
// last of several; none when no value matches, and the State still holds
// `initial`). Each choice the user makes, the checked option chosen again
// included, stores its value in one transaction. When the scope is
// disposed no action is left checked; the actions themselves belong to
// their own scopes.
template <class T>
State<T> BindActionGroup(const Pkg& pkg, T initial, std::vector<ActionOption<T>> options) {
  std::vector<Action> actions;
  actions.reserve(options.size());
  int checked = -1;
  for (std::size_t i = 0; i < options.size(); ++i) {
    actions.push_back(options[i].Action);
    if (options[i].Value == initial) checked = static_cast<int>(i);
  }
  const ActionGroup group = bindActionGroup(pkg, std::move(actions), checked);
  State<T> state = UseState<T>(std::move(initial), Widget{}, pkg);
  group.OnCheck(pkg, [state, options = std::make_shared<const std::vector<ActionOption<T>>>(
                                 std::move(options))](int index) {
    if (static_cast<std::size_t>(index) < options->size()) state.Set((*options)[index].Value);
  });
  return state;
}

}  // namespace qt
