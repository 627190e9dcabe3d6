/*
 * Computes where a popup goes and moves windows there. MoveBeside finds the available area of the
 * anchor's screen, lets PlacePopup choose a corner from the window's reference size, and moves the
 * window to it. PlacePopup itself asks the screen nothing, so its result depends on its arguments
 * alone.
 */
#include "qt/placement.h"

#include <algorithm>

#include "bridge/varnel.h"
#include "qt/round.h"
#include "qt/widget.h"

namespace qt {

Rect AvailableArea(Point at) {
  int x = 0, y = 0, w = 0, h = 0;
  QtGetScreenAvailableGeometry(Round(at.x), Round(at.y), &x, &y, &w, &h);
  return {static_cast<double>(x), static_cast<double>(y), static_cast<double>(w),
          static_cast<double>(h)};
}

namespace {

// The start of a span of that length inside [low, high): moved in as little
// as possible, and to low when it is longer than the range.
double inside(double start, double length, double low, double high) {
  // The outer max lets low win: start 50 and length 120 in [0, 100) give min(50, -20) = -20, then
  // 0.
  return std::max(low, std::min(start, high - length));
}

}  // namespace

Point PlacePopup(const Rect& anchor, Extent size, PopupSide side, const Rect& area, double gap,
                 bool alignRight) {
  const double top = area.y, bottom = area.y + area.height;
  const double belowY = anchor.y + anchor.height + gap;
  const double aboveY = anchor.y - gap - size.height;
  const bool fitsBelow = belowY + size.height <= bottom;
  const bool fitsAbove = aboveY >= top;
  bool below = false;
  if (fitsBelow && fitsAbove) {
    below = side == PopupSide::Below;
  } else if (fitsBelow || fitsAbove) {
    // Only one side fits, so the wish is overruled. In an area from 0 to 1000, an anchor at y 900
    // of height 20 with gap 4 and popup height 150 gives 924 to 1074 below, too low, but 746
    // above.
    below = fitsBelow;
  } else {
    // Compares the free height on each side after the gap; a tie goes below.
    below = bottom - belowY >= anchor.y - gap - top;
  }
  const double y = inside(below ? belowY : aboveY, size.height, top, bottom);

  const double left = area.x, right = area.x + area.width;
  const double leftAligned = anchor.x, rightAligned = anchor.x + anchor.width - size.width;
  double x = alignRight ? rightAligned : leftAligned;
  if (!alignRight && x + size.width > right) x = rightAligned;
  if (alignRight && x < left) x = leftAligned;
  return {inside(x, size.width, left, right), y};
}

void MoveBeside(const Widget& window, const Rect& anchor, PopupSide side, double gap,
                bool alignRight) {
  const Rect area = AvailableArea({anchor.x, anchor.y + anchor.height / 2});
  const Point at = PlacePopup(anchor, window.RefSize(), side, area, gap, alignRight);
  window.Move(at.x, at.y);
}

Rect ScreenRectOf(const Widget& widget, const Rect& local) {
  const Point topLeft = widget.MapToGlobal(local.x, local.y);
  return {topLeft.x, topLeft.y, static_cast<double>(Round(local.width)),
          static_cast<double>(Round(local.height))};
}

}  // namespace qt
