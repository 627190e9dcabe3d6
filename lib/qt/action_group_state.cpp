/*
 * Builds an action group with an initial choice and clears it again at scope end.
 */
#include "qt/action_group_state.h"

#include <utility>

namespace qt {

ActionGroup bindActionGroup(const Pkg& pkg, std::vector<Action> actions, int checked) {
  // Captured by value, since the cleanup outlives this call.
  pkg.push([actions] {
    for (const Action& a : actions) a.SetChecked(false);
  });
  const ActionGroup group = CreateActionGroup(actions, pkg);
  if (checked >= 0) actions[static_cast<std::size_t>(checked)].SetChecked(true);
  return group;
}

}  // namespace qt
