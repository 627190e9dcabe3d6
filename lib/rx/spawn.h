#pragma once
// The one source whose work runs off the event-loop thread: the producer runs
// on a task of its own and everything it emits is posted to the event loop,
// so subscribers still hear every event on the event-loop thread, in posting
// order. The producer learns that nobody wants its results any more from
// Context(), cancelled when the subscription's context is disposed; what it
// posts after that, or posted before but not yet run, is dropped by the
// subscription's guard.
//
// Producer tasks are never detached: JoinTasks (at shutdown, after the
// contexts that cancel them are disposed) and the end of the process join
// them.

#include <functional>
#include <memory>
#include <stop_token>
#include <utility>

#include "rx/observable.h"

namespace rx {

template <class T>
class SpawnPublisher {
 public:
  explicit SpawnPublisher(DataPublisher<T> p)
      : pub(std::move(p)), cancel_(cancelContext(pub.context)) {}

  // From any thread; v belongs to the posted task from here on.
  void Next(T v) const {
    pub.eventloop->appendTask([o = pub.observer, v = std::move(v)] { o->next(v); });
  }

  // From any thread.
  void Complete() const {
    pub.eventloop->appendTask([o = pub.observer] { o->complete(); });
  }

  // Cancelled once the subscription's context is disposed; never for a
  // subscription without a context. Safe to poll or wait on from any thread.
  std::stop_token Context() const { return cancel_; }

  DataPublisher<T> pub;

 private:
  std::stop_token cancel_;  // read once, on the event-loop thread
};

namespace detail {

// Runs work on a new thread registered for joining.
void startTask(std::function<void()> work);

}  // namespace detail

// Joins every producer task started so far; blocks until they have returned.
void JoinTasks();

template <class T, class F>
Observable<T> Spawn(F producer) {
  auto fn = std::make_shared<const F>(std::move(producer));
  return Observable<T>([fn](const DataPublisher<T>& p) {
    detail::startTask([fn, sp = SpawnPublisher<T>(p)]() mutable {
      (*fn)(sp);
      // The task's hold on the subscription is released on the event-loop
      // thread, where everything else of it lives.
      const EventLoop* loop = sp.pub.eventloop;
      loop->appendTask([keep = std::move(sp)] {});
    });
  });
}

}  // namespace rx
