#pragma once
// What tests read of actions and menus that the interface does not give.

#include <vector>

namespace varnel_testing {

// The widget's actions in order (separators included).
std::vector<void*> widgetActions(void* widget);
// The menu an action opens (a submenu's entry), or null.
void* actionMenu(void* action);
// Whether the action is enabled.
bool actionEnabled(void* action);

}  // namespace varnel_testing
