#pragma once
// A conduit through which one part of the interface hands values to
// another: Yield delivers at once to the current subscribers; a value
// yielded while nobody listens is lost, and yielding into a relay from
// inside its own delivery is "synchronous feedback".

#include "rx/observable.h"
#include "rx/subject.h"

namespace qt {

template <class T>
struct EventRelay {
  rx::Subject<T> Subject;

  void Yield(const T& v) const { Subject.Next(v); }
  // Each subscriber gets the values yielded after it subscribed.
  rx::Observable<T> Events() const { return Subject.Observe(); }
};

template <class T>
EventRelay<T> CreateEventRelay() {
  return EventRelay<T>{rx::CreateSubject<T>(0)};
}

}  // namespace qt
