#pragma once
// Flattening: each outer value is mapped to an inner stream whose values are
// delivered downstream. MergeMap keeps every inner stream running; SwitchMap
// keeps only the latest, stopping the previous one when a new one starts.
// All inner streams of one subscription live under one child context.

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "rx/merge_proxy.h"
#include "rx/observable.h"
#include "rx/sources.h"

namespace rx {

namespace detail {

template <class F, class T>
using innerValue = typename std::decay_t<std::invoke_result_t<const F&, const T&>>::value_type;

}  // namespace detail

template <class T, class F, class R = detail::innerValue<F, T>>
Observable<R> MergeMap(Observable<T> outer, F mapper) {
  auto fn = std::make_shared<const F>(std::move(mapper));
  return Observable<R>([outer = std::move(outer), fn](const DataPublisher<R>& p) {
    auto [c, dispose, down, loop] = p.useNewChildContext();
    auto proxy = createMergeProxy<R>(down, dispose);
    auto inner = mergeProxy<R>::innerObserver(proxy);
    run(outer, loop, c,
        makeObserver<T>(
            [fn, proxy, inner, loop = loop, c = c](const T& v) {
              Observable<R> s = (*fn)(v);
              proxy->innerStart();  // before subscribing: it may end at once
              run(s, loop, c, inner);
            },
            [proxy](const ErrorRef& e) { proxy->abort(e); }, [proxy] { proxy->outerClose(); }));
  });
}

// The sources subscribed one after another; complete when all have.
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
  return MergeMap(Values(std::move(sources)), [](const Observable<T>& s) { return s; });
}

template <class T>
Observable<T> Merge(std::initializer_list<Observable<T>> sources) {
  return Merge(std::vector<Observable<T>>(sources));
}

// At a switch: the mapper sees the new value, the new inner stream is counted
// in, the previous inner context is disposed and that stream counted out, and
// only then is the new one subscribed. No completion reaches the subscriber.
template <class T, class F, class R = detail::innerValue<F, T>>
Observable<R> SwitchMap(Observable<T> outer, F mapper) {
  auto fn = std::make_shared<const F>(std::move(mapper));
  return Observable<R>([outer = std::move(outer), fn](const DataPublisher<R>& p) {
    // The stop function of the latest inner stream.
    auto stopSlot = std::make_shared<std::function<void()>>();
    auto [c, dispose, down, loop] = p.useNewChildContext();
    auto proxy = createMergeProxy<R>(down, dispose);
    auto inner = mergeProxy<R>::innerObserver(proxy);
    run(outer, loop, c,
        makeObserver<T>(
            [fn, stopSlot, proxy, inner, loop = loop, c = c](const T& v) {
              Observable<R> s = (*fn)(v);
              proxy->innerStart();
              Observable<R> switching([stopSlot, s](const DataPublisher<R>& q) {
                if (*stopSlot) {
                  auto stop = *stopSlot;  // the call may replace the slot's function
                  stop();
                }
                if (isDisposed(q.context)) return;
                auto [ic, innerDispose, qo, ql] = q.useNewChildContext();
                *stopSlot = [innerDispose = innerDispose, qo = qo] {
                  innerDispose();
                  qo->complete();  // dropped by the guard if it ended already
                };
                run(s, ql, ic, qo);
              });
              run(switching, loop, c, inner);
            },
            [proxy](const ErrorRef& e) { proxy->abort(e); }, [proxy] { proxy->outerClose(); }));
  });
}

}  // namespace rx
