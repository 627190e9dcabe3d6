#pragma once
// Passing a value only once the stream has been quiet: each value waits for
// its trigger, and a newer value replaces a pending one. A value still
// pending when the source completes is delivered when its trigger fires, and
// the completion follows it (not at once, as some libraries do).

#include <cstdint>
#include <memory>

#include "rx/dispose_then.h"
#include "rx/flatten.h"
#include "rx/observable.h"
#include "rx/sequence.h"
#include "rx/timeout.h"

namespace rx {

// Completes at the trigger's first value or completion, stopping it; never
// delivers a value.
template <class T, class U>
Observable<T> useAsTrigger(Observable<U> trigger) {
  return Observable<T>([trigger = std::move(trigger)](const DataPublisher<T>& p) {
    ChildContext c = createChild(p.context);
    auto end = disposeThenComplete(c.dispose, p.observer);
    run(trigger, p.eventloop, c.context,
        makeObserver<U>([end](const U&) { end(); }, disposeThenFail(c.dispose, p.observer), end));
  });
}

// Each value is delivered when the stream that select makes from it first
// produces or completes, unless a newer value came in between.
template <class T, class F>
Observable<T> Debounce(Observable<T> source, F select) {
  using U = typename std::decay_t<std::invoke_result_t<const F&, const T&>>::value_type;
  return SwitchMap(std::move(source), [select = std::move(select)](const T& v) {
    return EndWith(v, useAsTrigger<T, U>(select(v)));
  });
}

// Each value after the given quiet time, unless a newer value came first.
template <class T>
Observable<T> DebounceTime(Observable<T> source, std::int32_t milliseconds) {
  return Debounce(std::move(source), [milliseconds](const T&) { return SetTimeout(milliseconds); });
}

}  // namespace rx
