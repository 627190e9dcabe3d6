// Event listeners of the program on toolkit objects.

#include "bridge/event_listener.h"

#include "bridge/objects.h"

bool EventListener::eventFilter(QObject* object, QEvent* event) {
  if (event->type() != eventType_) return false;
  // The callback may cause another event of this type on this object (a
  // property set while a property change is handled, a repaint inside a
  // paint): the inner delivery must hand the outer one its event back.
  QObject* const outerObject = currentObject_;
  QEvent* const outerEvent = currentEvent_;
  currentObject_ = object;
  currentEvent_ = event;
  callback_(payload_);
  currentObject_ = outerObject;
  currentEvent_ = outerEvent;
  // QtUnlisten inside the callback only deletes this listener later.
  if (!consume_) return false;
  // A refused close request keeps the window open.
  if (event->type() == QEvent::Close) {
    event->ignore();
  } else {
    event->accept();
  }
  return true;
}

using namespace varnel;

_QtEventListener* QtListen(void* object, int eventType, int consume, callback_t callback,
                           uint64_t payload) noexcept {
  if (!object || !callback) return nullptr;
  QObject* watched = objectOf(object);
  auto* listener = new EventListener(watched, eventType, consume != 0, callback, payload);
  watched->installEventFilter(listener);
  return reinterpret_cast<_QtEventListener*>(listener);
}

void QtUnlisten(void* /*object*/, _QtEventListener* handle) noexcept {
  if (!handle) return;
  EventListener* listener = eventListener(handle);
  // The object may be gone already (a child destroyed with its window).
  if (QObject* watched = listener->watched()) watched->removeEventFilter(listener);
  listener->deleteLater();
}

_QtEvent* QtGetCurrentEvent(_QtEventListener* listener) noexcept {
  return listener ? reinterpret_cast<_QtEvent*>(eventListener(listener)->currentEvent()) : nullptr;
}
