#pragma once
// Dropping values equal to the last value passed on. A run of values that
// compare equal is compared with the first of the run.

#include <functional>
#include <memory>
#include <optional>

#include "rx/observable.h"

namespace rx {

// eq(new value, last value passed on) tells when to drop.
template <class T, class Eq>
Observable<T> DistinctUntilChanged2(Observable<T> source, Eq eq) {
  auto same = std::make_shared<const Eq>(std::move(eq));
  return Observable<T>([source = std::move(source), same](const DataPublisher<T>& p) {
    auto [context, down, loop] = p.useInheritedContext();
    auto last = std::make_shared<std::optional<T>>();
    run(source, loop, context,
        makeObserver<T>(
            [last, same, down = down](const T& v) {
              if (last->has_value() && (*same)(v, **last)) return;
              *last = v;
              down->next(v);
            },
            down->error, down->complete));
  });
}

template <class T>
Observable<T> DistinctUntilChanged(Observable<T> source) {
  return DistinctUntilChanged2(std::move(source), std::equal_to<T>());
}

}  // namespace rx
