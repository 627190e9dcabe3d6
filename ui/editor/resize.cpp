/*
 * Gives a widget resize grips by sharing one hit test, resizeZone, between two handlers: the
 * cursor callback tests the pointer against the current size, the drag handler tests the press
 * point against the size taken at the press.
 */
#include "ui/editor/resize.h"

#include <optional>

#include "qt/drag_events.h"
#include "qt/on.h"
#include "qt/round.h"
#include "qt/toolkit_constants.h"

namespace ui {

namespace {

constexpr double kGrip = 15;
constexpr int kCorner = kResizeWidth | kResizeHeight;

}  // namespace

int resizeZone(resizeScheme scheme, double x, double y, double w, double h) {
  // For w = 200 the right band starts at x = 185, as 200 − 185 = 15.
  const bool right = w - x <= kGrip, bottom = h - y <= kGrip;
  // The corner comes first, since a point there also lies on both edges. With a one-direction
  // scheme the same spot counts as that edge.
  if (scheme == kCorner && right && bottom) return kCorner;
  if ((scheme & kResizeWidth) != 0 && right) return kResizeWidth;
  if ((scheme & kResizeHeight) != 0 && bottom) return kResizeHeight;
  return 0;
}

void setupResize(const qt::Widget& widget, resizeScheme scheme, const qt::Pkg& pkg) {
  widget.SetCursor2(pkg, qt::DefaultC(), [widget, scheme](double x, double y) {
    const qt::Extent size = widget.Size();
    switch (resizeZone(scheme, x, y, size.width, size.height)) {
      case kCorner:
        return std::optional<qt::Cursor>(qt::BothResizeC());
      case kResizeWidth:
        return std::optional<qt::Cursor>(qt::HorizontalResizeC());
      case kResizeHeight:
        return std::optional<qt::Cursor>(qt::VerticalResizeC());
      default:
        return std::optional<qt::Cursor>();
    }
  });

  qt::On<qt::DragEvent<qt::Extent>>(
      qt::DragEvents<qt::Extent>(widget, [widget] { return widget.Size(); }), pkg,
      [widget, scheme](const qt::DragEvent<qt::Extent>& d) {
        const qt::Extent at = d.PressData;
        const int zone = resizeZone(scheme, d.PressPoint.x, d.PressPoint.y, at.width, at.height);
        if (zone == 0) return;
        const double w0 = qt::Round(at.width), h0 = qt::Round(at.height);
        // Size at the press plus the whole travel since, so successive moves do not add up: width
        // 300 pressed at 295 and moved to 325 gives 330.
        const double w = qt::Round(at.width + d.MovePoint.x - d.PressPoint.x);
        const double h = qt::Round(at.height + d.MovePoint.y - d.PressPoint.y);
        if (zone == kResizeHeight) {
          widget.Resize(w0, h);
        } else if (zone == kResizeWidth) {
          widget.Resize(w, h0);
        } else {
          widget.Resize(w, h);
        }
      });
}

}  // namespace ui
