#pragma once
// A native widget: an Object known to be a widget, with its geometry,
// visibility, focus and cursor, and one operation per native event kind
// calling a typed handler until the scope given is disposed. The toolkit
// owns the widget (its parent, or the scope that asks for its deletion).
// GUI thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "qt/event.h"
#include "qt/extent.h"
#include "qt/modifiers.h"
#include "qt/object.h"
#include "qt/pkg.h"
#include "qt/toolkit_constants.h"

namespace qt {

struct Painter;
template <class T>
class State;
template <class T>
struct Window;
struct NoWidgets;

struct Widget : Object {
  Widget() = default;
  explicit Widget(Object o) : Object(o) {}

  // The text of the label whose buddy this widget is, among the labels
  // below its parent; "" without one.
  std::string BuddyText() const;

  // Changes undone by the scope: the value current at the call is written
  // back when the scope is disposed, so nested changes undone last first
  // leave the widget as it was.
  void SetMouseTracking(bool on, const Pkg& pkg) const;
  void SetCursor(Cursor shape, const Pkg& pkg) const;

  // The pointer in the widget's coordinates while it is over the widget;
  // (0, 0, false) otherwise.
  struct PointerPosition {
    double x = 0;
    double y = 0;
    bool inside = false;
  };
  PointerPosition MousePosition() const;

  bool AcceptsFocus() const;
  // False while a popup of another window holds the keyboard.
  bool HasFocus() const;
  void SetFocus() const;
  void ClearFocus() const;

  // Geometry: whole pixels in the bridge; values going there are rounded
  // half away from zero.
  Extent Size() const;
  // The preferred size; negative for a side without preference.
  Extent SizeHint() const;
  // In each side the larger of the size and the preferred size.
  Extent RefSize() const;
  Point MapToGlobal(double x, double y) const;
  Point MapFromGlobal(double x, double y) const;
  void Move(double x, double y) const;
  void Resize(double width, double height) const;
  void SetMinSize(double width, double height) const;

  void Hide() const;
  void Show() const;
  // To the top of its siblings.
  void Raise() const;
  // Asks for a repaint: a paint event follows later.
  void Update() const;
  // Whether the paint handler covers the whole widget with opaque paint;
  // then nothing is painted beneath it first.
  void SetOpaquePaint(bool on) const;

  void SetEnabled(bool on) const;
  bool Visible() const;
  void SetToolTip(std::string_view text) const;
  void SetStyleSheet(std::string_view text) const;
  // What screen readers announce.
  void SetAccessibleName(std::string_view text) const;

  // The handlers run inside the event's delivery. OnWheel takes the event
  // away from the widget; the others let it go on. Mouse moves without a
  // button held arrive only with mouse tracking on.
  void OnWheel(const Pkg& pkg, std::function<void(double dx, double dy)> f) const;
  void OnKeyPress(const Pkg& pkg,
                  std::function<void(Key, Modifiers, bool repeat, char letter)> f) const;
  void OnMousePress(const Pkg& pkg, std::function<void(MouseButton, double x, double y)> f) const;
  void OnMouseRelease(const Pkg& pkg, std::function<void(MouseButton, double x, double y)> f) const;
  void OnMouseDoubleClick(const Pkg& pkg,
                          std::function<void(MouseButton, double x, double y)> f) const;
  void OnMouseMove(const Pkg& pkg, std::function<void(double x, double y)> f) const;
  void OnMove(const Pkg& pkg, std::function<void()> f) const;
  void OnResize(const Pkg& pkg, std::function<void()> f) const;
  void OnMouseEnter(const Pkg& pkg, std::function<void()> f) const;
  void OnMouseLeave(const Pkg& pkg, std::function<void()> f) const;
  void OnFocusIn(const Pkg& pkg, std::function<void()> f) const;
  void OnFocusOut(const Pkg& pkg, std::function<void()> f) const;
  // Each paint event calls the handler with a fresh painter on the widget
  // and its width and height; the painting ends when the handler returns.
  void OnPaint(const Pkg& pkg, std::function<void(Painter, double width, double height)> f) const;

  // Adds the handler to the one native listener the widget has for the
  // kind: handlers run in the order they were added, over the list as it
  // was when the event came; the listener goes with its last handler.
  // (The toolkit asks the newest of several listeners first, which would
  // turn the order round.)
  void singletonListen(EventKind kind, const Pkg& pkg, std::function<void(Event)> f) const;

  // Key sequences that act while this widget has the keyboard focus, with
  // shortcut options (see onShortcut, shortcut.h).
  void OnShortcut(std::string_view keys, int options, const Pkg& pkg,
                  std::function<void()> handler) const;

  // States of the pointer and the cursor (state.h): the pointer's position
  // over the widget, with mouse tracking on; absent until the pointer
  // first moves over it, then the last position seen (it stays when the
  // pointer leaves).
  qt::State<std::optional<Point>> MousePosition1(const Pkg& pkg) const;
  // The cursor shape follows the State; each change restores the shape
  // before the previous one first, and the scope's end the shape from
  // before the call.
  void SetCursor1(const qt::State<Cursor>& cursor, const Pkg& pkg) const;
  // The shape `choose` gives for the pointer's position, the fallback where
  // it gives none and while the pointer never was over the widget.
  void SetCursor2(const Pkg& pkg, Cursor fallback,
                  std::function<std::optional<Cursor>(double x, double y)> choose) const;

  // The widget's top-level window, itself for a window (window.h); a
  // widget without one panics "invalid operation".
  qt::Window<NoWidgets> Window() const;
};

}  // namespace qt
