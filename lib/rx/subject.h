#pragma once
// A multicast source: Next delivers to every current observer at once, in
// subscription order, and the last n values are replayed to each new
// subscriber. Invalidate ends it: later values are ignored and later
// subscribers complete at once (after the replay).

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "rx/empty_value.h"
#include "rx/observable.h"
#include "util/panic.h"

namespace rx {

template <class T>
class subjectImpl {
 public:
  explicit subjectImpl(std::size_t capacity) : capacity_(capacity) {
    recentValues_.reserve(capacity);
  }

  void appendRecentValue(const T& v) {
    if (capacity_ == 0) return;
    if (recentValues_.size() < capacity_) {
      recentValues_.push_back(v);
      return;
    }
    std::move(recentValues_.begin() + 1, recentValues_.end(), recentValues_.begin());
    recentValues_.back() = v;
  }

  void appendObserver(ObserverRef<T> o) { observerList_.push_back(std::move(o)); }

  void deleteObserver(const ObserverRef<T>& o) {
    std::vector<ObserverRef<T>> kept;
    kept.reserve(observerList_.size());
    for (const ObserverRef<T>& x : observerList_)
      if (x != o) kept.push_back(x);
    observerList_ = std::move(kept);
  }

  template <class H>
  void iterateObservers(H&& handler) {
    if (observerList_.empty()) return;
    if (notifyingFlag_) util::Panic("synchronous feedback");
    notifying guard(notifyingFlag_);
    const std::vector<ObserverRef<T>> copy = observerList_;
    for (const ObserverRef<T>& o : copy) handler(o);
  }

  template <class H>
  void iterateRecentValues(H&& handler) const {
    if (recentValues_.empty()) return;
    const std::vector<T> copy = recentValues_;
    for (const T& v : copy) handler(v);
  }

  bool terminated = false;
  ErrorRef maybeError;  // the error the subject ended with; nothing sets it yet

 private:
  struct notifying {
    explicit notifying(bool& flag) : flag_(flag) { flag_ = true; }
    ~notifying() { flag_ = false; }
    bool& flag_;
  };

  std::vector<ObserverRef<T>> observerList_;
  bool notifyingFlag_ = false;
  std::size_t capacity_;
  std::vector<T> recentValues_;  // oldest first
};

template <class T>
class Subject {
 public:
  Subject() = default;  // the empty handle: only Null accepts it

  void Next(const T& v) const {
    subjectImpl<T>& s = impl();
    if (s.terminated) return;
    s.appendRecentValue(v);  // stored first: a subscriber added meanwhile replays it
    s.iterateObservers([&v](const ObserverRef<T>& o) { o->next(v); });
  }

  Observable<T> Observe() const {
    impl();
    return Observable<T>([s = impl_](const DataPublisher<T>& p) {
      if (s->terminated) {
        if (s->maybeError) {
          p.observer->error(s->maybeError);
          return;
        }
        s->iterateRecentValues([&p](const T& v) { p.observer->next(v); });
        p.observer->complete();
        return;
      }
      auto [context, o, loop] = p.useInheritedContext();
      s->appendObserver(o);
      registerCleaner(context, [s, o = o] { s->deleteObserver(o); });
      s->iterateRecentValues([&o = o](const T& v) { o->next(v); });
    });
  }

  // Ends the subject silently: current observers hear nothing.
  void Invalidate() const { impl().terminated = true; }

  // Next with the empty value; nothing on the empty handle.
  void Null() const requires std::same_as<T, EmptyValue> {
    if (impl_) Next(EmptyValue{});
  }

  explicit operator bool() const { return impl_ != nullptr; }

 private:
  template <class U, class... Init>
  friend Subject<U> CreateSubject(int replay, Init&&... initial);

  subjectImpl<T>& impl() const {
    if (!impl_) util::Panic("invalid usage");
    return *impl_;
  }

  std::shared_ptr<subjectImpl<T>> impl_;
};

// A live subject replaying its last `replay` values (below 0 counts as 0);
// the initial values fill the replay buffer, nobody is called.
template <class T, class... Init>
Subject<T> CreateSubject(int replay, Init&&... initial) {
  Subject<T> s;
  s.impl_ = std::make_shared<subjectImpl<T>>(static_cast<std::size_t>(std::max(replay, 0)));
  (s.impl_->appendRecentValue(T(std::forward<Init>(initial))), ...);
  return s;
}

}  // namespace rx
