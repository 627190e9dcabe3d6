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
