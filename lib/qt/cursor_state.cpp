// The mouse position and the cursor shape as States.

#include <optional>
#include <utility>

#include "qt/derived_state.h"
#include "qt/state.h"
#include "qt/widget.h"

namespace qt {

State<std::optional<Point>> Widget::MousePosition1(const Pkg& pkg) const {
  // Without tracking, Qt reports mouse moves only while a button is held down.
  SetMouseTracking(true, pkg);
  const PointerPosition now = MousePosition();
  std::optional<Point> first;
  // The state starts empty when the pointer is outside the widget; the first reported move then
  // gives it a point.
  if (now.inside) first = Point{now.x, now.y};
  State<std::optional<Point>> position = UseState(first, Widget{}, pkg);
  OnMouseMove(pkg, [position](double x, double y) { position.Set(Point{x, y}); });
  return position;
}

void Widget::SetCursor1(const State<Cursor>& cursor, const Pkg& pkg) const {
  // SetCursor gets the scope passed to the callback, not pkg, so the setting is tied to that
  // narrower scope.
  cursor.SwitchContext(pkg,
                       [w = *this, cursor](const Pkg& scope) { w.SetCursor(cursor.Val(), scope); });
}

void Widget::SetCursor2(const Pkg& pkg, Cursor fallback,
                        std::function<std::optional<Cursor>(double x, double y)> choose) const {
  const State<std::optional<Point>> position = MousePosition1(pkg);
  const State<Cursor> cursor =
      UseState1(position, Widget{}, pkg, [position, fallback, choose = std::move(choose)] {
        const std::optional<Point> p = position.Val();
        // The fallback applies in two cases: no position is known yet, or choose returns nothing
        // for the point.
        if (!p) return fallback;
        return choose(p->x, p->y).value_or(fallback);
      });
  SetCursor1(cursor, pkg);
}

}  // namespace qt
