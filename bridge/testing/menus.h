#pragma once
// The entries of menus, menu bars and tool bars as text, for golden files.

#include <string>

namespace varnel_testing {

// One line per entry of the widget's actions, sub-menus indented by two
// blanks below their own line: the text, then "[keys]" with the shortcuts
// in portable text joined by blanks when there are any, then the words
// "app" (application-wide shortcuts), "repeat", "checkable", "disabled"
// and "icon" as they apply. A separator is "-".
std::string menuOutline(void* widget);

}  // namespace varnel_testing

namespace varnel_testing {

// The screen rectangle of the action's entry in the open menu.
struct EntryRect {
  int x = 0, y = 0, width = 0, height = 0;
};
EntryRect menuEntryGeometry(void* menu, void* action);

}  // namespace varnel_testing

namespace varnel_testing {

// The open popup (a menu, a popup window) that has the mouse and keyboard,
// or null.
void* activePopup();

}  // namespace varnel_testing
