/*
 * Gives out the bridge's codes for keys, mouse buttons, cursors and events through plain
 * functions. Each returns one constant unchanged, except F, which works its code out from a
 * number. Nothing here keeps state, so the calls need no order.
 */
#include "qt/toolkit_constants.h"

#include "bridge/varnel.h"

namespace qt {

Key ESC() {
  return QtKey_Escape;
}
Key TAB() {
  return QtKey_Tab;
}
// Qt reports Shift+Tab as this separate key, so a test for TAB alone misses it.
Key BTAB() {
  return QtKey_Backtab;
}
Key BKSP() {
  return QtKey_Backspace;
}
// Enter has two codes, this and ENTER2; code that accepts either must compare with both.
Key ENTER1() {
  return QtKey_Enter1;
}
Key ENTER2() {
  return QtKey_Enter2;
}
Key DEL() {
  return QtKey_Delete;
}
Key LEFT() {
  return QtKey_Left;
}
Key UP() {
  return QtKey_Up;
}
Key RIGHT() {
  return QtKey_Right;
}
Key DOWN() {
  return QtKey_Down;
}
Key PGUP() {
  return QtKey_PageUp;
}
Key PGDN() {
  return QtKey_PageDown;
}
Key CTRL() {
  return QtKey_Ctrl;
}
Key SHIFT() {
  return QtKey_Shift;
}
Key ALT() {
  return QtKey_Alt;
}
// Counts from 1 and relies on the function keys' codes being consecutive: F(5) is the code of F1
// plus 4. The range of n is left to the caller.
Key F(int n) {
  return QtKey_F1 + n - 1;
}

MouseButton LeftButton() {
  return QtMouseButton_Left;
}
MouseButton RightButton() {
  return QtMouseButton_Right;
}

Cursor DefaultC() {
  return QtCursor_Default;
}
Cursor TextC() {
  return QtCursor_Text;
}
Cursor LinkC() {
  return QtCursor_Link;
}
Cursor HorizontalResizeC() {
  return QtCursor_HorizontalResize;
}
Cursor VerticalResizeC() {
  return QtCursor_VerticalResize;
}
Cursor BothResizeC() {
  return QtCursor_BothResize;
}
Cursor OpenHandC() {
  return QtCursor_OpenHand;
}
Cursor ClosedHandC() {
  return QtCursor_ClosedHand;
}

EventKind keyPressEvent() {
  return QtEvent_KeyPress;
}
EventKind mousePressEvent() {
  return QtEvent_MouseButtonPress;
}
EventKind mouseReleaseEvent() {
  return QtEvent_MouseButtonRelease;
}
EventKind mouseMoveEvent() {
  return QtEvent_MouseMove;
}
// In Qt this takes the place of the second press, so a double click arrives as press, release,
// double click, release.
EventKind mouseDoubleClickEvent() {
  return QtEvent_MouseButtonDblClick;
}
EventKind wheelEvent() {
  return QtEvent_Wheel;
}
EventKind paintEvent() {
  return QtEvent_Paint;
}
EventKind moveEvent() {
  return QtEvent_Move;
}
EventKind resizeEvent() {
  return QtEvent_Resize;
}
EventKind hideEvent() {
  return QtEvent_Hide;
}
EventKind closeEvent() {
  return QtEvent_Close;
}
EventKind enterEvent() {
  return QtEvent_Enter;
}
EventKind leaveEvent() {
  return QtEvent_Leave;
}
EventKind focusInEvent() {
  return QtEvent_FocusIn;
}
EventKind focusOutEvent() {
  return QtEvent_FocusOut;
}

}  // namespace qt
