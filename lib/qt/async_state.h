#pragma once
// A State fed by a stream: f gets the new State (it may read it later) and
// returns the stream, subscribed at once on the GUI loop (On); every value
// delivered is stored without comparison in a transaction of its own, a
// value delivered during the subscription before UseAsyncState returns.
// The subscription ends with the scope, or with the stream (the State then
// keeps its last value); an error of the stream is "uncaught error", a
// cancellation ends it quietly. Streams that produce on a task of their own
// deliver through the loop, so the State is only touched on the GUI thread.

#include <type_traits>
#include <utility>

#include "qt/on.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"
#include "rx/observable.h"

namespace qt {

template <class T, class F>
requires std::is_invocable_r_v<rx::Observable<T>, F&, const State<T>&> State<T> UseAsyncState(
    T initial, Widget widget, const Pkg& pkg, F f) {
  State<T> s = createState<T>(std::move(initial), nullptr, widget, pkg);
  On<T>(f(s), pkg, [s](const T& v) { s.Set(v); });
  return s;
}

}  // namespace qt
