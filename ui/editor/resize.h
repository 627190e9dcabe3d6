#pragma once
// Resize grips for windows without a frame (popups), which the system cannot
// resize: a band along the right edge, one along the bottom edge and the
// bottom-right corner, each with its own mouse cursor, resizing the window
// when dragged. GUI thread only.

#include "qt/pkg.h"
#include "qt/widget.h"

namespace ui {

// The directions a window may be resized in; both together also enable the
// corner.
using resizeScheme = int;
inline constexpr resizeScheme kResizeWidth = 0x10;   // the right edge
inline constexpr resizeScheme kResizeHeight = 0x01;  // the bottom edge

// The grip a point of a widget of size (w, h) lies on: 0x11 the corner
// (only for the scheme 0x11), 0x10 the right edge, 0x01 the bottom edge, 0
// none; each grip is 15 px wide, its inner bound included.
int resizeZone(resizeScheme scheme, double x, double y, double w, double h);

// Until the scope is disposed the cursor shows the grip under the pointer,
// and a drag that starts on a grip resizes the widget in that grip's
// directions (the grip fixed at the press, however far the pointer moves),
// with no bounds of its own.
void setupResize(const qt::Widget& widget, resizeScheme scheme, const qt::Pkg& pkg);

}  // namespace ui
