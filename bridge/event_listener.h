#pragma once
// A listener for one event type that calls the program back for every
// event of that type the watched object receives, and may swallow it.
//
// Listeners are not event filters of their own: each watched object has
// one filter that asks its listeners, newest first, over the list as it was
// when the event came. The toolkit's own filter list shifts when a filter is
// added or removed while an event goes through it, so that a listener added
// by a callback (a drag starting to follow moves at a press) would make the
// toolkit call the running one again, or skip the next one.

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <cstdint>

#include "bridge/varnel.h"

class EventListener : public QObject {
  Q_OBJECT

 public:
  EventListener(QObject* watched, int eventType, bool consume, callback_t callback,
                uint64_t payload)
      : eventType_(eventType),
        consume_(consume),
        callback_(callback),
        payload_(payload),
        watched_(watched) {}

  // The event being delivered; null outside the callback.
  QEvent* currentEvent() const { return currentEvent_; }

  // Null once the watched object is gone.
  QObject* watched() const { return watched_; }

  // Calls the program back when the event is of the listener's type; true
  // when it swallows the event.
  bool deliver(QObject* object, QEvent* event);

  // Cleared when the program stops listening; no event is delivered after.
  bool listening = true;

 private:
  int eventType_;
  bool consume_;
  callback_t callback_;
  uint64_t payload_;
  QObject* currentObject_ = nullptr;
  QEvent* currentEvent_ = nullptr;
  QPointer<QObject> watched_;
};

namespace varnel {

inline EventListener* eventListener(_QtEventListener* l) {
  return reinterpret_cast<EventListener*>(l);
}
inline QEvent* qEvent(_QtEvent* e) {
  return reinterpret_cast<QEvent*>(e);
}

}  // namespace varnel
