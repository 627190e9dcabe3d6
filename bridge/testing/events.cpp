/*
 * Feeds a test's input into Qt. Key, mouse, wheel and close input enters through
 * QWindowSystemInterface at the native window of the given widget, so Qt's own dispatch picks the
 * receiver and the window must have been shown before. The remaining calls send an event straight
 * to an object, emit a signal or call the toolkit directly. Widgets arrive as the address of their
 * QObject part and are cast back here. Keys go to whatever has the focus, so focusWidget normally
 * comes before pressKey.
 */
#include "bridge/testing/events.h"

#include <qpa/qwindowsysteminterface.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include "bridge/testing/loop.h"

namespace varnel_testing {

namespace {

using Sync = QWindowSystemInterface::SynchronousDelivery;

// The address is that of the QObject part, so the cast must pass through QObject before it reaches
// QWidget. An object that is no widget gives null.
QWidget* widgetOf(void* object) {
  return qobject_cast<QWidget*>(static_cast<QObject*>(object));
}

// A child widget usually has no native window, so the handle is taken from its top-level window.
// It is null until that window has been created, as by show().
QWindow* windowOf(QWidget* w) {
  return w->window()->windowHandle();
}

// For a child placed at (10, 20) in its window, the local point (3, 4) becomes (13, 24).
QPointF inWindow(QWidget* w, int x, int y) {
  return w->mapTo(w->window(), QPoint(x, y));
}

QPointF onScreen(QWidget* w, int x, int y) {
  return w->mapToGlobal(QPoint(x, y));
}

Qt::KeyboardModifiers mods(int m) {
  return Qt::KeyboardModifiers(m);
}

// The widget just selects the window; Qt hands the key to the focus widget in it. The synchronous
// form returns after the event has been handled.
void key(void* widget, QEvent::Type type, int k, int modifiers, const std::string& text,
         bool autoRepeat) {
  QWindowSystemInterface::handleKeyEvent<Sync>(windowOf(widgetOf(widget)), type, k, mods(modifiers),
                                               QString::fromStdString(text), autoRepeat);
}

}  // namespace

bool focusWidget(void* widget) {
  QWidget* w = widgetOf(widget);
  QWidget* window = w->window();
  window->show();
  window->activateWindow();
  w->setFocus(Qt::OtherFocusReason);
  // Activation may arrive from the desktop later, and the focus takes hold when the window is
  // active. So the loop runs until both are true, for two seconds at the longest.
  return runLoopUntil([window, w] { return window->isActiveWindow() && w->hasFocus(); }, 2000);
}

void* focusedWidget() {
  return static_cast<QObject*>(QApplication::focusWidget());
}

void* windowFocusWidget(void* widget) {
  return static_cast<QObject*>(widgetOf(widget)->window()->focusWidget());
}

void pressKey(void* widget, int k, int modifiers, const std::string& text, bool autoRepeat) {
  key(widget, QEvent::KeyPress, k, modifiers, text, autoRepeat);
}

void releaseKey(void* widget, int k, int modifiers, const std::string& text) {
  key(widget, QEvent::KeyRelease, k, modifiers, text, false);
}

void commitText(void* widget, const std::string& text) {
  QInputMethodEvent event;
  event.setCommitString(QString::fromStdString(text));
  // The application's focus object comes first; the widget passed in receives the text when
  // nothing has the focus.
  QObject* target = QGuiApplication::focusObject();
  QCoreApplication::sendEvent(target ? target : static_cast<QObject*>(widget), &event);
}

void sendMouse(void* widget, MouseAction action, int button, int x, int y, int modifiers,
               int held) {
  QWidget* w = widgetOf(widget);
  const auto b = static_cast<Qt::MouseButton>(button);
  // With held at -1 the set is derived: a press of button 1 reports 1 as down, its release reports
  // none, and a move with button 1 is a drag. An explicit 0 means no buttons. To release the left
  // button while the right stays down, pass held = 2.
  const Qt::MouseButtons down = held >= 0                        ? Qt::MouseButtons(held)
                                : action == MouseAction::Release ? Qt::MouseButtons(Qt::NoButton)
                                                                 : Qt::MouseButtons(b);
  const QPointF local = inWindow(w, x, y);
  const QPointF global = onScreen(w, x, y);
  switch (action) {
    case MouseAction::Press:
      QWindowSystemInterface::handleMouseEvent<Sync>(windowOf(w), local, global, down, b,
                                                     QEvent::MouseButtonPress, mods(modifiers));
      break;
    case MouseAction::Release:
      QWindowSystemInterface::handleMouseEvent<Sync>(windowOf(w), local, global, down, b,
                                                     QEvent::MouseButtonRelease, mods(modifiers));
      break;
    case MouseAction::Move:
      // No button causes a move, so the changed button is NoButton and a drag shows in `down`
      // alone.
      QWindowSystemInterface::handleMouseEvent<Sync>(windowOf(w), local, global, down, Qt::NoButton,
                                                     QEvent::MouseMove, mods(modifiers));
      break;
    case MouseAction::DoubleClick:
      QWindowSystemInterface::handleMouseEvent<Sync>(windowOf(w), local, global, down, b,
                                                     QEvent::MouseButtonDblClick, mods(modifiers));
      break;
  }
}

void sendWheel(void* widget, int x, int y, int angleX, int angleY, int modifiers) {
  QWidget* w = widgetOf(widget);
  // Wheel events have no synchronous form: queue, then deliver the queue.
  QWindowSystemInterface::handleWheelEvent(windowOf(w), inWindow(w, x, y), onScreen(w, x, y),
                                           QPoint(), QPoint(angleX, angleY), mods(modifiers));
  // This delivers everything in the window-system queue, so other events waiting there arrive too.
  QWindowSystemInterface::flushWindowSystemEvents();
}

void movePointer(int screenX, int screenY) {
  QCursor::setPos(screenX, screenY);
}

void sendClose(void* window) {
  QWindowSystemInterface::handleCloseEvent<Sync>(windowOf(widgetOf(window)));
}

// Needs neither the focus nor a native window. The event carries no text and no modifiers, and no
// release follows.
void sendKeyPress(void* widget, int k) {
  QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
  QCoreApplication::sendEvent(static_cast<QObject*>(widget), &event);
}

// The object is not owned and must outlive the emitter.
struct SignalEmitter::Impl {
  QObject* object;
  QMetaMethod signal;
};

SignalEmitter::SignalEmitter(void* object, const std::string& signature)
    : impl_(new Impl{static_cast<QObject*>(object), {}}) {
  const QMetaObject* meta = impl_->object->metaObject();
  // The signature must match the registered form exactly, without extra blanks. An unknown one
  // gives index -1 and an invalid method, whose invoke emits nothing.
  impl_->signal = meta->method(meta->indexOfSignal(signature.c_str()));
}

SignalEmitter::~SignalEmitter() = default;

void SignalEmitter::emitSignal() const {
  // A direct call: the connected direct slots have run when this returns.
  impl_->signal.invoke(impl_->object, Qt::DirectConnection);
}

// click() does nothing on a disabled button.
void clickButton(void* button) {
  qobject_cast<QAbstractButton*>(static_cast<QObject*>(button))->click();
}

void setWheelScrollLines(int lines) {
  QApplication::setWheelScrollLines(lines);
}

int scrollPosition(void* scrollArea) {
  return qobject_cast<QScrollArea*>(static_cast<QObject*>(scrollArea))
      ->verticalScrollBar()
      ->value();
}

// Raises the signal alone; the browser does not open the address by itself. An object of another
// class is ignored.
void emitAnchorClicked(void* textBrowser, const std::string& url) {
  auto* browser = qobject_cast<QTextBrowser*>(static_cast<QObject*>(textBrowser));
  if (browser) emit browser->anchorClicked(QUrl(QString::fromStdString(url)));
}

void emitLinkActivated(void* label, const std::string& link) {
  auto* l = qobject_cast<QLabel*>(static_cast<QObject*>(label));
  if (l) emit l->linkActivated(QString::fromStdString(link));
}

}  // namespace varnel_testing
