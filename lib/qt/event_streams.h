#pragma once
// Widget hooks as streams. Each subscription attaches its own handlers, in
// a scope of its own that the subscription's end disposes (listeners
// removed, connections cut); the streams never end by themselves. GUI
// thread only.
//
//   rx::Observable<qt::Point> moves = qt::Events2<qt::Point>(
//       std::bind_front(&qt::Widget::OnMouseMove, w),
//       [](double x, double y, const qt::Yield<qt::Point>& yield) { yield({x, y}); });

#include <functional>
#include <memory>
#include <utility>

#include "qt/pkg.h"
#include "rx/empty_value.h"
#include "rx/observable.h"

namespace qt {

// Emits one value from inside a filter; a filter that does not call it
// drops the event.
template <class T>
using Yield = std::function<void(const T&)>;

// The base: per subscription a new scope, disposed with the subscription's
// context, handed to setup with the publisher.
template <class T, class Setup>
rx::Observable<T> Events(Setup setup) {
  return rx::Observable<T>([setup = std::move(setup)](const rx::DataPublisher<T>& p) {
    CreatedPkg scope = CreatePkg();
    p.RegisterCleaner(scope.dispose);
    setup(p, scope.pkg);
  });
}

// One empty value per call of the hook's handler. A hook takes a scope and
// a handler, as the widgets' and controls' On… operations do.
template <class Hook>
rx::Observable<rx::EmptyValue> Events0(Hook hook) {
  return Events<rx::EmptyValue>(
      [hook = std::move(hook)](const rx::DataPublisher<rx::EmptyValue>& p, const Pkg& pkg) {
        hook(pkg, [o = p.observer] { o->next(rx::EmptyValue{}); });
      });
}

namespace detail {

// The hook's handler hands its arguments and a yield function to the
// filter.
template <class T, class Hook, class Filter>
rx::Observable<T> filteredEvents(Hook hook, Filter filter) {
  return Events<T>([hook = std::move(hook), filter = std::move(filter)](
                       const rx::DataPublisher<T>& p, const Pkg& pkg) {
    auto yield = std::make_shared<const Yield<T>>([o = p.observer](const T& v) { o->next(v); });
    hook(pkg, [filter, yield](auto... args) { filter(args..., *yield); });
  });
}

}  // namespace detail

// For hooks whose handlers take two, three or four arguments; the filter
// takes them and a Yield<T>.
template <class T, class Hook, class Filter>
rx::Observable<T> Events2(Hook hook, Filter filter) {
  return detail::filteredEvents<T>(std::move(hook), std::move(filter));
}

template <class T, class Hook, class Filter>
rx::Observable<T> Events3(Hook hook, Filter filter) {
  return detail::filteredEvents<T>(std::move(hook), std::move(filter));
}

template <class T, class Hook, class Filter>
rx::Observable<T> Events4(Hook hook, Filter filter) {
  return detail::filteredEvents<T>(std::move(hook), std::move(filter));
}

}  // namespace qt
