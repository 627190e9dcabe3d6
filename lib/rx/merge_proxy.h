#pragma once
// The bookkeeping shared by the flattening operators: how many inner streams
// run, whether the outer one completed, and when the combined stream ends.
// The terminal event always goes downstream before the operator's own context
// is disposed.

#include <cstdint>
#include <functional>
#include <memory>

#include "rx/observable.h"
#include "util/panic.h"

namespace rx {

template <class R>
class mergeProxy {
 public:
  mergeProxy(ObserverRef<R> observer, std::function<void()> ctxDispose)
      : observer_(std::move(observer)), ctxDispose_(std::move(ctxDispose)) {}

  void pass(const R& v) const { observer_->next(v); }

  void abort(const ErrorRef& e) const {
    observer_->error(e);
    ctxDispose_();
  }

  void innerStart() { ++innerRunning_; }

  void innerExit() {
    if (innerRunning_ == 0) util::Panic("something went wrong");
    if (--innerRunning_ == 0 && outerClosed_) finish();
  }

  void outerClose() {
    outerClosed_ = true;
    if (innerRunning_ == 0) finish();
  }

  std::uint32_t innerRunning() const { return innerRunning_; }

  // The observer of every inner stream: values pass, errors abort, and a
  // completion counts the stream out.
  static ObserverRef<R> innerObserver(const std::shared_ptr<mergeProxy>& self) {
    return makeObserver<R>([self](const R& v) { self->pass(v); },
                           [self](const ErrorRef& e) { self->abort(e); },
                           [self] { self->innerExit(); });
  }

 private:
  void finish() const {
    observer_->complete();
    ctxDispose_();
  }

  ObserverRef<R> observer_;
  std::function<void()> ctxDispose_;
  std::uint32_t innerRunning_ = 0;
  bool outerClosed_ = false;
};

template <class R>
std::shared_ptr<mergeProxy<R>> createMergeProxy(ObserverRef<R> observer,
                                                std::function<void()> ctxDispose) {
  return std::make_shared<mergeProxy<R>>(std::move(observer), std::move(ctxDispose));
}

}  // namespace rx
