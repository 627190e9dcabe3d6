// The per-event handlers of widgets.

#include <utility>

#include "qt/widget.h"

namespace qt {

namespace {

// Adapts a handler that needs no event data. The false lets the event go on to the widget, so the
// handler only observes it.
void listenPlain(const Widget& w, EventKind kind, const Pkg& pkg, std::function<void()> f) {
  w.listen(kind, false, pkg, [f = std::move(f)](Event) { f(); });
}

// A listener's handler reading the button and position of a mouse event.
std::function<void(Event)> withButton(std::function<void(MouseButton, double, double)> f) {
  // Reads the event during its delivery and hands on plain values, so the handler never holds the
  // Event itself.
  return [f = std::move(f)](Event e) {
    const MouseEventData m = mouseEvent_get_Button_Position(e);
    f(m.button, m.x, m.y);
  };
}

}  // namespace

void Widget::OnWheel(const Pkg& pkg, std::function<void(double, double)> f) const {
  // The true takes the event, so the widget's own wheel handling, such as scrolling, does not run.
  listen(wheelEvent(), true, pkg, [f = std::move(f)](Event e) {
    const WheelDelta d = wheelEvent_get_DeltaX_DeltaY(e);
    f(d.dx, d.dy);
  });
}

void Widget::OnKeyPress(const Pkg& pkg, std::function<void(Key, Modifiers, bool, char)> f) const {
  // Keys still reach the widget: with false here, typing in a text field goes on working while the
  // handler watches.
  listen(keyPressEvent(), false, pkg, [f = std::move(f)](Event e) {
    const KeyEventData k = keyEvent_get_Key_Modifiers_Repeat_Letter(e);
    f(k.key, k.modifiers, k.repeat, k.letter);
  });
}

void Widget::OnMousePress(const Pkg& pkg,
                          std::function<void(MouseButton, double, double)> f) const {
  // Goes through singletonListen, unlike the other handlers here, so several press handlers on one
  // widget run in the order they were added; with plain listeners the toolkit would ask the newest
  // first.
  singletonListen(mousePressEvent(), pkg, withButton(std::move(f)));
}

void Widget::OnMouseRelease(const Pkg& pkg,
                            std::function<void(MouseButton, double, double)> f) const {
  listen(mouseReleaseEvent(), false, pkg, withButton(std::move(f)));
}

void Widget::OnMouseDoubleClick(const Pkg& pkg,
                                std::function<void(MouseButton, double, double)> f) const {
  listen(mouseDoubleClickEvent(), false, pkg, withButton(std::move(f)));
}

void Widget::OnMouseMove(const Pkg& pkg, std::function<void(double, double)> f) const {
  listen(mouseMoveEvent(), false, pkg, [f = std::move(f)](Event e) {
    const Point p = mouseEvent_get_Position(e);
    f(p.x, p.y);
  });
}

void Widget::OnMove(const Pkg& pkg, std::function<void()> f) const {
  listenPlain(*this, moveEvent(), pkg, std::move(f));
}

void Widget::OnResize(const Pkg& pkg, std::function<void()> f) const {
  // No size is passed on; a handler that needs the new one can read it with Size().
  listenPlain(*this, resizeEvent(), pkg, std::move(f));
}

void Widget::OnMouseEnter(const Pkg& pkg, std::function<void()> f) const {
  listenPlain(*this, enterEvent(), pkg, std::move(f));
}

void Widget::OnMouseLeave(const Pkg& pkg, std::function<void()> f) const {
  listenPlain(*this, leaveEvent(), pkg, std::move(f));
}

void Widget::OnFocusIn(const Pkg& pkg, std::function<void()> f) const {
  listenPlain(*this, focusInEvent(), pkg, std::move(f));
}

void Widget::OnFocusOut(const Pkg& pkg, std::function<void()> f) const {
  listenPlain(*this, focusOutEvent(), pkg, std::move(f));
}

}  // namespace qt
