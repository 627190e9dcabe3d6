#pragma once
// Operators that put a value before or after a stream, or chain a second
// stream after the first one completes. All run in the subscriber's own
// context: no child context, no cleaner of their own.

#include <memory>
#include <optional>
#include <type_traits>

#include "rx/observable.h"

namespace rx {

// The initial value, then the source, within the subscribing call.
template <class T>
Observable<T> StartWith(Observable<T> source, T initial) {
  return Observable<T>(
      [source = std::move(source), initial = std::move(initial)](const DataPublisher<T>& p) {
        auto [context, down, loop] = p.useInheritedContext();
        down->next(initial);
        run(source, loop, context, down);
      });
}

// The source, then the final value when it completes (not when it fails).
template <class T>
Observable<T> EndWith(T final, Observable<T> source) {
  return Observable<T>(
      [source = std::move(source), final = std::move(final)](const DataPublisher<T>& p) {
        auto [context, down, loop] = p.useInheritedContext();
        run(source, loop, context, makeObserver<T>(down->next, down->error, [down = down, final] {
              down->next(final);
              down->complete();
            }));
      });
}

// The stream that f makes from the source's last value, subscribed when the
// source completes; completion alone when the source gave no value.
template <class T, class F,
          class U = typename std::decay_t<std::invoke_result_t<const F&, const T&>>::value_type>
Observable<U> Await(Observable<T> source, F f) {
  auto fn = std::make_shared<const F>(std::move(f));
  return Observable<U>([source = std::move(source), fn](const DataPublisher<U>& p) {
    auto [context, down, loop] = p.useInheritedContext();
    auto kept = std::make_shared<std::optional<T>>();
    run(source, loop, context,
        makeObserver<T>([kept](const T& v) { *kept = v; }, down->error,
                        [kept, fn, loop = loop, context = context, down = down] {
                          if (!kept->has_value()) {
                            down->complete();
                            return;
                          }
                          T last = std::move(**kept);
                          kept->reset();
                          run((*fn)(last), loop, context, down);
                        }));
  });
}

// The second stream, subscribed when the first completes; the first one's
// values are dropped.
template <class T, class U>
Observable<U> After(Observable<T> first, Observable<U> second) {
  return Observable<U>(
      [first = std::move(first), second = std::move(second)](const DataPublisher<U>& p) {
        auto [context, down, loop] = p.useInheritedContext();
        run(first, loop, context,
            makeObserver<T>([](const T&) {}, down->error,
                            [second, loop = loop, context = context, down = down] {
                              run(second, loop, context, down);
                            }));
      });
}

}  // namespace rx
