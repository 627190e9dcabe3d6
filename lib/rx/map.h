#pragma once
// Per-value transformations.

#include <type_traits>

#include "rx/observable.h"

namespace rx {

// The function's result for each value, called in the delivering call.
template <class T, class F, class U = std::decay_t<std::invoke_result_t<const F&, const T&>>>
Observable<U> Map(Observable<T> source, F f) {
  // Shared, since subscriptions may outlive the stream value itself.
  auto fn = std::make_shared<const F>(std::move(f));
  return Observable<U>([source = std::move(source), fn](const DataPublisher<U>& p) {
    const ObserverRef<U>& down = p.observer;
    run(source, p.eventloop, p.context,
        makeObserver<T>([down, fn](const T& v) { down->next((*fn)(v)); }, down->error,
                        down->complete));
  });
}

// The same constant once per source value.
template <class T, class U>
Observable<U> MapTo(Observable<T> source, U constant) {
  return Map(std::move(source), [constant = std::move(constant)](const T&) { return constant; });
}

}  // namespace rx
