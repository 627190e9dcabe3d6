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

// Moves a window that is about to open so that its frame is centred on the
// owner's window and inside the available geometry of the owner's screen,
// as the toolkit places a dialog over its parent. Its own frame is not
// known before it opens; the owner's stands for it.
void PlaceOver(QWidget* window, const QWidget* owner);

}  // namespace varnel
