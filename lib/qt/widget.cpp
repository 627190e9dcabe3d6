/*
 * Forwards each widget operation to the native widget behind ptr, either as a named toolkit
 * property or through a bridge call. The handle keeps no copy of the widget's state, so the
 * getters ask the toolkit afresh and the methods can be const while they change the widget.
 * Geometry is double on the caller's side and int in the bridge: setters pass through Round,
 * getters widen the result. Mouse tracking and cursor changes also push their own undo onto the
 * scope given.
 */
#include "qt/widget.h"

#include <algorithm>
#include <utility>

#include "bridge/varnel.h"
#include "qt/round.h"

namespace qt {

void Widget::SetMouseTracking(bool on, const Pkg& pkg) const {
  const bool old = getPropBool("mouseTracking");
  // Captures the handle by value, since the undo may run after this Widget object is gone. Nested
  // calls stack: starting from false, two calls with on save false, then true, and undoing last
  // first ends at false.
  pkg.push([w = *this, old] { w.setPropBool("mouseTracking", old); });
  setPropBool("mouseTracking", on);
}

void Widget::SetEnabled(bool on) const {
  setPropBool("enabled", on);
}

bool Widget::Visible() const {
  return getPropBool("visible");
}

void Widget::SetToolTip(std::string_view text) const {
  setPropString("toolTip", text);
}

void Widget::SetStyleSheet(std::string_view text) const {
  setPropString("styleSheet", text);
}

void Widget::SetAccessibleName(std::string_view text) const {
  setPropString("accessibleName", text);
}

std::string Widget::BuddyText() const {
  void* label = QtWidgetGetBuddyLabel(ptr);
  // An empty result can mean no label or a label without text.
  return label ? Object{label}.getPropString("text") : std::string();
}

void Widget::SetCursor(Cursor shape, const Pkg& pkg) const {
  const Cursor old = QtWidgetGetCursor(ptr);
  pkg.push([w = ptr, old] { QtWidgetSetCursor(w, old); });
  QtWidgetSetCursor(ptr, shape);
}

Widget::PointerPosition Widget::MousePosition() const {
  int x = 0, y = 0;
  // The flag tells a miss from a pointer really at (0, 0).
  if (!QtWidgetGetCursorPosition(ptr, &x, &y)) return {};
  return {static_cast<double>(x), static_cast<double>(y), true};
}

bool Widget::AcceptsFocus() const {
  return QtWidgetAcceptsFocus(ptr) != 0;
}

bool Widget::HasFocus() const {
  return QtWidgetHasFocus(ptr) != 0;
}

void Widget::SetFocus() const {
  QtWidgetSetFocus(ptr);
}

void Widget::ClearFocus() const {
  QtWidgetClearFocus(ptr);
}

Extent Widget::Size() const {
  int w = 0, h = 0;
  QtWidgetGetSize(ptr, &w, &h);
  return {static_cast<double>(w), static_cast<double>(h)};
}

Extent Widget::SizeHint() const {
  int w = 0, h = 0;
  QtWidgetGetSizeHint(ptr, &w, &h);
  return {static_cast<double>(w), static_cast<double>(h)};
}

Extent Widget::RefSize() const {
  // A side without preference loses to the real size: 80x30 with a hint of -1x40 gives 80x40.
  const Extent size = Size(), hint = SizeHint();
  return {std::max(size.width, hint.width), std::max(size.height, hint.height)};
}

Point Widget::MapToGlobal(double x, double y) const {
  int gx = 0, gy = 0;
  QtWidgetMapToGlobal(ptr, Round(x), Round(y), &gx, &gy);
  return {static_cast<double>(gx), static_cast<double>(gy)};
}

Point Widget::MapFromGlobal(double x, double y) const {
  int lx = 0, ly = 0;
  QtWidgetMapFromGlobal(ptr, Round(x), Round(y), &lx, &ly);
  return {static_cast<double>(lx), static_cast<double>(ly)};
}

void Widget::Move(double x, double y) const {
  QtWidgetMove(ptr, Round(x), Round(y));
}

void Widget::Resize(double width, double height) const {
  QtWidgetResize(ptr, Round(width), Round(height));
}

void Widget::SetMinSize(double width, double height) const {
  QtWidgetSetMinSize(ptr, Round(width), Round(height));
}

void Widget::Hide() const {
  QtWidgetHide(ptr);
}

void Widget::Show() const {
  QtWidgetShow(ptr);
}

void Widget::Raise() const {
  QtWidgetRaise(ptr);
}

void Widget::Update() const {
  QtWidgetUpdate(ptr);
}

void Widget::SetOpaquePaint(bool on) const {
  QtWidgetSetOpaquePaint(ptr, on ? 1 : 0);
}

}  // namespace qt
