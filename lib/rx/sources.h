#pragma once
// Streams that emit a fixed sequence at subscription and complete.

#include <initializer_list>
#include <vector>

#include "rx/observable.h"

namespace rx {

template <class T>
Observable<T> Empty() {
  return Observable<T>([](const DataPublisher<T>& p) { p.observer->complete(); });
}

template <class T>
Observable<T> Value(T v) {
  return Observable<T>([v = std::move(v)](const DataPublisher<T>& p) {
    p.observer->next(v);
    p.observer->complete();
  });
}

// Each element in order, then completion; every subscription emits them all.
template <class T>
Observable<T> Values(std::vector<T> list) {
  return Observable<T>([list = std::move(list)](const DataPublisher<T>& p) {
    p.GenerateSequence([&list](const auto& emit) -> ErrorRef {
      for (const T& v : list) emit(v);
      return nullptr;
    });
  });
}

template <class T>
Observable<T> Values(std::initializer_list<T> list) {
  return Values(std::vector<T>(list));
}

}  // namespace rx
