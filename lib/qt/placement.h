#pragma once
// Where windows and popups open: always inside the part of the screen that
// windows may cover, so that nothing opens partly off the screen. A popup
// opens beside its anchor (the thing it belongs to: a caret, a field, a
// list row): on the side asked for, on the other side when there is no room
// there, and shifted to the left when it would leave the right edge.

#include "qt/event.h"
#include "qt/extent.h"
#include "qt/rect.h"

namespace qt {

struct Widget;

// The available geometry of the screen holding the point (the primary
// screen's for a point on no screen).
Rect AvailableArea(Point at);

enum class PopupSide { Below, Above };

// The top-left corner for a popup of that size beside the anchor, both in
// screen pixels, inside the area. Below the anchor its top is `gap` under
// the anchor's bottom edge, above it its bottom `gap` over the top edge;
// the left edges are aligned, or, when that would leave the area's right
// edge, the right edges (alignRight: the right edges, or the left ones when
// that would leave the left edge). When neither side has room, the side
// with more room is taken and the popup is kept inside the area; a popup
// larger than the area keeps its top-left corner in it.
Point PlacePopup(const Rect& anchor, Extent size, PopupSide side, const Rect& area,
                 double gap = 0, bool alignRight = false);

// The window (a top-level widget), of its reference size, moved beside the
// screen anchor by PlacePopup in the area of the anchor's screen.
void MoveBeside(const Widget& window, const Rect& anchor, PopupSide side, double gap = 0,
                bool alignRight = false);

// The screen rectangle of the widget's (x, y, width, height), in whole
// pixels.
Rect ScreenRectOf(const Widget& widget, const Rect& local);

}  // namespace qt
