#pragma once
// The end handlers of operators that stop their sources early: dispose the
// operator's own context first (its sources stop and their cleaners run),
// then pass the error or completion on.

#include <functional>

#include "rx/observable.h"

namespace rx {

template <class T>
std::function<void(const ErrorRef&)> disposeThenFail(std::function<void()> dispose,
                                                     ObserverRef<T> down) {
  return [dispose = std::move(dispose), down = std::move(down)](const ErrorRef& e) {
    dispose();
    down->error(e);
  };
}

template <class T>
std::function<void()> disposeThenComplete(std::function<void()> dispose, ObserverRef<T> down) {
  return [dispose = std::move(dispose), down = std::move(down)] {
    dispose();
    down->complete();
  };
}

}  // namespace rx
