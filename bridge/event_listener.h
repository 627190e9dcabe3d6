#pragma once
// An event filter for one event type that calls the program back for every
// event of that type the watched object receives, and may swallow it.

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

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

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
