#pragma once
// What tests read of the library's dialogs that the interface does not
// give: a message box's buttons.

#include <vector>

namespace varnel_testing {

struct BoxButton {
  int button = 0;  // its QtMsgBox_ value
  bool visible = false;
  bool operator==(const BoxButton&) const = default;
};

// The standard buttons of a message box, by their values.
std::vector<BoxButton> messageBoxButtons(void* box);
// The box's default button, or null.
void* defaultButton(void* box);

}  // namespace varnel_testing
