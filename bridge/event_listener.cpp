// Event listeners of the program on toolkit objects.

#include "bridge/event_listener.h"

#include <QHash>
#include <QList>

#include "bridge/objects.h"

namespace {

// The one event filter of a watched object; it lives as long as the object,
// so that it is never added again while an event goes through the object's
// filters.
class ListenerHub : public QObject {
 public:
  explicit ListenerHub(QObject* watched) {
    watched->installEventFilter(this);
    connect(watched, &QObject::destroyed, this, [this, watched] {
      hubs().remove(watched);
      deleteLater();
    });
  }

  static QHash<QObject*, ListenerHub*>& hubs() {
    static QHash<QObject*, ListenerHub*> table;
    return table;
  }

  static ListenerHub* of(QObject* watched) {
    ListenerHub*& hub = hubs()[watched];
    if (!hub) hub = new ListenerHub(watched);
    return hub;
  }
  static ListenerHub* find(QObject* watched) { return hubs().value(watched, nullptr); }

  void add(EventListener* listener) { listeners_.prepend(listener); }
  void remove(EventListener* listener) { listeners_.removeAll(listener); }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    const QList<QPointer<EventListener>> snapshot = listeners_;
    for (const QPointer<EventListener>& l : snapshot) {
      if (l && l->listening && l->deliver(object, event)) return true;
    }
    return false;
  }

 private:
  QList<QPointer<EventListener>> listeners_;  // newest first
};

}  // namespace

bool EventListener::deliver(QObject* object, QEvent* event) {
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
  ListenerHub::of(watched)->add(listener);
  return reinterpret_cast<_QtEventListener*>(listener);
}

void QtUnlisten(void* /*object*/, _QtEventListener* handle) noexcept {
  if (!handle) return;
  EventListener* listener = eventListener(handle);
  // The object may be gone already (a child destroyed with its window).
  listener->listening = false;
  if (QObject* watched = listener->watched()) {
    if (ListenerHub* hub = ListenerHub::find(watched)) hub->remove(listener);
  }
  listener->deleteLater();
}

_QtEvent* QtGetCurrentEvent(_QtEventListener* listener) noexcept {
  return listener ? reinterpret_cast<_QtEvent*>(eventListener(listener)->currentEvent()) : nullptr;
}
