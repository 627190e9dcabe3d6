#pragma once
// Windows open inside the screen: once the window system has placed a
// window that is being shown (at its first paint, when its frame is known),
// a frame that reaches beyond the available geometry of its screen is moved
// in, after making a window larger than that geometry smaller. Only the
// opening is watched; where the user moves the window later is theirs.

class QWidget;

namespace varnel {

// Watches the window's next opening; nothing for a child widget or a
// window already shown.
void KeepInsideWhenOpened(QWidget* window);

}  // namespace varnel
