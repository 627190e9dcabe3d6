#pragma once
// What tests read of the library's dialogs that the interface does not
// give (a message box's buttons), and what a user does with a dialog the
// program shows without handing it out.

#include <string>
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

// The modal widget on top (the dialog open now), or null.
void* activeModalWidget();
// Waits up to `timeoutMs` for a modal widget to be open; null when none is.
void* waitForModalWidget(int timeoutMs = 2000);

// Hides every visible popup and modal window, as one left open by an
// earlier test: they take the mouse and the keyboard from every other
// window. Returns how many were hidden.
int hidePopupsAndModals();

// Clicks the box's standard button of that QtMsgBox_ value; false when the
// box has none.
bool pressMessageBoxButton(void* box, int button);
// Types the name into a file dialog's name field and presses its accept
// button; false when the dialog has no such field.
bool enterFileName(void* dialog, const std::string& name);
// Finishes a dialog as its OK or its Cancel button does.
void acceptDialog(void* dialog);
void rejectDialog(void* dialog);

}  // namespace varnel_testing
