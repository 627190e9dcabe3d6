#pragma once
// Input as the desktop delivers it: through the toolkit's window-system
// interface, synchronously, to the window of the widget given (which must
// be shown). Coordinates are in the widget's own pixels; modifiers and keys
// are the toolkit's values (the library's QtModifier_ and QtKey_ constants).

#include <memory>
#include <string>

namespace varnel_testing {

// Shows the widget's window, makes it active and gives the widget the
// keyboard focus; returns whether the window became active.
bool focusWidget(void* widget);

// The application's focus widget, or null.
void* focusedWidget();
// The widget that has the focus in the widget's window, or will have it
// when the window is active; null for none.
void* windowFocusWidget(void* widget);

// A key press or release to the focus widget of the widget's window.
void pressKey(void* widget, int key, int modifiers, const std::string& text,
              bool autoRepeat = false);
void releaseKey(void* widget, int key, int modifiers, const std::string& text);

// What an input method hands the focus widget: a committed text.
void commitText(void* widget, const std::string& text);

enum class MouseAction { Press, Release, Move, DoubleClick };
// `held` is the set of buttons down after the event; by default none after
// a release and `button` otherwise.
void sendMouse(void* widget, MouseAction action, int button, int x, int y, int modifiers = 0,
               int held = -1);

// A wheel turn at (x, y) by angle deltas in eighths of a degree.
void sendWheel(void* widget, int x, int y, int angleX, int angleY, int modifiers = 0);

// Puts the pointer at a point of the screen.
void movePointer(int screenX, int screenY);

// The desktop's close request, as from the window's close button.
void sendClose(void* window);

// A key press sent straight to the widget, past the window system.
void sendKeyPress(void* widget, int key);

// Emits one signal of an object, as "clicked()", with default arguments.
class SignalEmitter {
 public:
  SignalEmitter(void* object, const std::string& signature);
  ~SignalEmitter();
  void emitSignal() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Clicks a button as the user would.
void clickButton(void* button);

void setWheelScrollLines(int lines);

// The vertical position of a scroll area's content.
int scrollPosition(void* scrollArea);

// A text browser's link signal, as when a link to the address is clicked.
void emitAnchorClicked(void* textBrowser, const std::string& url);
// A label's link signal, as when its link to the address is clicked.
void emitLinkActivated(void* label, const std::string& link);

}  // namespace varnel_testing
