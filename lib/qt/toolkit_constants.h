#pragma once
// The toolkit's key codes, mouse buttons, cursor shapes and event kinds.
// Each is a function reading the bridge's exported constant: the values are
// known only once the library is loaded, so they cannot be case labels.

#include <cstdint>

namespace qt {

using Key = std::int32_t;
using MouseButton = std::int32_t;
using Cursor = std::int32_t;
using EventKind = std::int32_t;

Key ESC();
Key TAB();
Key BTAB();  // Shift+Tab
Key BKSP();
Key ENTER1();  // the main Return key
Key ENTER2();  // the keypad's Enter key
Key DEL();
Key LEFT();
Key UP();
Key RIGHT();
Key DOWN();
Key PGUP();
Key PGDN();
// The modifier keys pressed on their own.
Key CTRL();
Key SHIFT();
Key ALT();
// Function key n: F(1) is F1.
Key F(int n);

MouseButton LeftButton();
MouseButton RightButton();

Cursor DefaultC();
Cursor TextC();
Cursor LinkC();
Cursor HorizontalResizeC();
Cursor VerticalResizeC();
Cursor BothResizeC();
Cursor OpenHandC();
Cursor ClosedHandC();

EventKind keyPressEvent();
EventKind mousePressEvent();
EventKind mouseReleaseEvent();
EventKind mouseMoveEvent();
EventKind mouseDoubleClickEvent();
EventKind wheelEvent();
EventKind paintEvent();
EventKind moveEvent();
EventKind resizeEvent();
EventKind hideEvent();
EventKind closeEvent();
EventKind enterEvent();
EventKind leaveEvent();
EventKind focusInEvent();
EventKind focusOutEvent();

}  // namespace qt
