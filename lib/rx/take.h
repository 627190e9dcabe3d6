#pragma once
// Ending a stream early: after a count of values, or at a notifier's first
// value. The source runs in a child context that is disposed before the
// completion or error goes on.

#include <memory>

#include "rx/dispose_then.h"
#include "rx/observable.h"

namespace rx {

// The first n values, then completion. With n below 1 it completes at once
// and never subscribes the source.
template <class T>
Observable<T> Take(Observable<T> source, int n) {
  return Observable<T>([source = std::move(source), n](const DataPublisher<T>& p) {
    if (n < 1) {
      p.observer->complete();
      return;
    }
    auto [c, dispose, down, loop] = p.useNewChildContext();
    auto passed = std::make_shared<int>(0);
    auto end = disposeThenComplete(dispose, down);
    run(source, loop, c,
        makeObserver<T>(
            [passed, n, down = down, end](const T& v) {
              down->next(v);  // the n-th value goes out before the source stops
              if (++*passed == n) end();
            },
            disposeThenFail(dispose, down), end));
  });
}

// The source until the notifier's first value (completion) or error. A
// notifier that completes without a value leaves the source running.
template <class T, class U>
Observable<T> TakeUntil(Observable<T> source, Observable<U> notifier) {
  return Observable<T>([source = std::move(source),
                        notifier = std::move(notifier)](const DataPublisher<T>& p) {
    auto [c1, dispose1, down, loop] = p.useNewChildContext();
    auto fail = disposeThenFail(dispose1, down);
    auto end = disposeThenComplete(dispose1, down);
    run(source, loop, c1, makeObserver<T>(down->next, fail, end));
    // A source that ended during its own subscription has disposed c1: there
    // is nothing left to stop.
    if (isDisposed(c1)) return;
    ChildContext c2 = createChild(c1);
    run(notifier, loop, c2.context, makeObserver<U>([end](const U&) { end(); }, fail, c2.dispose));
  });
}

}  // namespace rx
