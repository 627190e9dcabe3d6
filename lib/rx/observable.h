#pragma once
// Streams and subscriptions. An Observable is a function value handed a
// DataPublisher at each subscription; it pushes values, then at most one error
// or completion. Every subscription goes through run, whose guard lets nothing
// through after the first error or completion, or once the subscription's
// context is disposed. Delivery is by nested calls on the event-loop thread.

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "rx/context.h"
#include "rx/error.h"
#include "rx/event_loop.h"
#include "util/panic.h"

namespace rx {

// The three handlers of one subscriber; shared, never changed once built.
template <class T>
struct observer {
  std::function<void(const T&)> next;
  std::function<void(const ErrorRef&)> error;
  std::function<void()> complete;
};

template <class T>
using ObserverRef = std::shared_ptr<const observer<T>>;

template <class T>
ObserverRef<T> makeObserver(std::function<void(const T&)> next,
                            std::function<void(const ErrorRef&)> error,
                            std::function<void()> complete) {
  return std::make_shared<const observer<T>>(
      observer<T>{std::move(next), std::move(error), std::move(complete)});
}

template <class T>
struct DataPublisher;

// A stream of T. Copies share one immutable function, so composing streams
// never copies what they hold.
template <class T>
class Observable {
 public:
  using value_type = T;
  using Fn = std::function<void(const DataPublisher<T>&)>;

  template <class F>
  requires(!std::same_as<std::remove_cvref_t<F>, Observable> &&
           std::invocable<const F&, const DataPublisher<T>&>) explicit Observable(F f)
      : fn_(std::make_shared<const Fn>(std::move(f))) {}

  void operator()(const DataPublisher<T>& p) const { (*fn_)(p); }

 private:
  std::shared_ptr<const Fn> fn_;
};

// The publisher's own parts, for an operator that subscribes its source in
// the same scope.
template <class T>
struct InheritedContext {
  ContextRef context;
  ObserverRef<T> observer;
  const EventLoop* eventloop;
};

// A child of the publisher's context with its dispose function, for an
// operator that must be able to end its source early.
template <class T>
struct NewChildContext {
  ContextRef context;
  std::function<void()> dispose;
  ObserverRef<T> observer;
  const EventLoop* eventloop;
};

// The emitting side of one subscription.
template <class T>
struct DataPublisher {
  const EventLoop* eventloop;
  ContextRef context;
  ObserverRef<T> observer;

  void Next(const T& v) const { observer->next(v); }
  void Complete() const { observer->complete(); }
  void RegisterCleaner(Cleaner f) const { registerCleaner(context, std::move(f)); }

  // Calls gen with an emit function; then the error it returns, or the
  // completion when it returns null. The generator runs to its end even if
  // the subscription falls silent meanwhile; the guard drops the rest.
  template <class G>
  void GenerateSequence(G&& gen) const {
    const rx::observer<T>& o = *observer;
    ErrorRef e = gen([&o](const T& v) { o.next(v); });
    if (e) {
      o.error(e);
    } else {
      o.complete();
    }
  }

  InheritedContext<T> useInheritedContext() const { return {context, observer, eventloop}; }

  NewChildContext<T> useNewChildContext() const {
    ChildContext c = createChild(context);
    return {std::move(c.context), std::move(c.dispose), observer, eventloop};
  }
};

namespace detail {

template <class T>
struct guardState {
  ContextRef context;
  ObserverRef<T> downstream;
  bool finished = false;

  bool active() const { return !finished && !isDisposed(context); }
};

}  // namespace detail

// Subscribes source through a guard in front of downstream. A disposed
// context never calls the source.
template <class T>
void run(const Observable<T>& source, const EventLoop* eventloop, const ContextRef& context,
         ObserverRef<T> downstream) {
  if (isDisposed(context)) return;
  auto g = std::make_shared<detail::guardState<T>>(
      detail::guardState<T>{context, std::move(downstream)});
  auto guarded = makeObserver<T>(
      [g](const T& v) {
        if (g->active()) g->downstream->next(v);
      },
      [g](const ErrorRef& e) {
        if (!g->active()) return;
        g->finished = true;  // before the handler: what it pushes back is dropped
        g->downstream->error(e);
      },
      [g] {
        if (!g->active()) return;
        g->finished = true;
        g->downstream->complete();
      });
  source(DataPublisher<T>{eventloop, context, std::move(guarded)});
}

template <class T>
struct DataSubscriber {
  ObserverRef<T> observer;
};

// A root subscriber; an error reaching it is a programming error.
template <class T>
DataSubscriber<T> Callback2(std::function<void(const T&)> next, std::function<void()> complete) {
  return {makeObserver<T>(
      std::move(next), [](const ErrorRef&) { util::Panic("uncaught error"); },
      std::move(complete))};
}

// Subscribes without a context: only the stream's own end ends it.
template <class T>
void Subscribe(const Observable<T>& source, const EventLoop* eventloop,
               const DataSubscriber<T>& subscriber) {
  run(source, eventloop, nullptr, subscriber.observer);
}

}  // namespace rx
