#pragma once
// Error recovery: when the source fails, a handler chooses the stream that
// takes its place, offered a retry stream that subscribes the source again
// under the same handler. The failed attempt is not disposed: its
// registrations stay in the subscriber's context until that ends.

#include <functional>
#include <memory>

#include "rx/cancel.h"
#include "rx/observable.h"

namespace rx {

template <class T>
using CatchHandler = std::function<Observable<T>(const ErrorRef& error, Observable<T> retry)>;

template <class T>
Observable<T> Catch(Observable<T> source, CatchHandler<T> handler) {
  auto h = std::make_shared<const CatchHandler<T>>(std::move(handler));
  return Observable<T>([source = std::move(source), h](const DataPublisher<T>& p) {
    auto [context, down, loop] = p.useInheritedContext();
    run(source, loop, context,
        makeObserver<T>(
            down->next,
            [source, h, loop = loop, context = context, down = down](const ErrorRef& e) {
              Observable<T> retry = Catch(source, *h);
              run((*h)(e, std::move(retry)), loop, context, down);
            },
            down->complete));
  });
}

// A stream that fails at once with e.
template <class T>
Observable<T> Throw(ErrorRef e) {
  return Observable<T>([e = std::move(e)](const DataPublisher<T>& p) { p.observer->error(e); });
}

// Catch for cancellations: an error that is itself a Cancel is replaced by
// f(that Cancel); any other error, one that wraps a Cancel included, goes on.
template <class T, class F>
Observable<T> CatchCancel(Observable<T> source, F f) {
  auto fn = std::make_shared<const F>(std::move(f));
  return Catch<T>(std::move(source), [fn](const ErrorRef& e, Observable<T>) -> Observable<T> {
    if (auto c = std::dynamic_pointer_cast<const Cancel>(e)) return (*fn)(c);
    return Throw<T>(e);
  });
}

}  // namespace rx
