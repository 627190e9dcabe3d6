#pragma once
// Following several streams at once: whenever any of them delivers, the
// latest value of each, once each has delivered. Every delivered list is a
// new one that belongs to its receiver: it does not change when the sources
// deliver again, even while the receiver is still handling it.

#include <any>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "rx/dispose_then.h"
#include "rx/map.h"
#include "rx/observable.h"
#include "util/pair.h"
#include "util/panic.h"

namespace rx {

template <class T>
class valueVector {
 public:
  explicit valueVector(std::size_t n) : values_(n) {}

  void SetItem(std::size_t position, const T& v) {
    if (position >= values_.size()) util::Panic("invalid argument");
    if (!values_[position]) ++available_;
    values_[position] = v;
  }

  // The latest values in source order, once every position has one.
  std::optional<std::vector<T>> GetList() const {
    if (available_ < values_.size()) return std::nullopt;
    std::vector<T> list;
    list.reserve(values_.size());
    for (const std::optional<T>& v : values_) list.push_back(*v);
    return list;
  }

 private:
  std::vector<std::optional<T>> values_;
  std::size_t available_ = 0;  // positions that have delivered
};

template <class T>
valueVector<T> createValueVector(std::size_t n) {
  return valueVector<T>(n);
}

// Completes when every source has completed, at once for no sources; the
// first error of any source stops them all.
template <class T>
Observable<std::vector<T>> CombineLatest(std::vector<Observable<T>> sources) {
  using L = std::vector<T>;
  auto all = std::make_shared<const std::vector<Observable<T>>>(std::move(sources));
  return Observable<L>([all](const DataPublisher<L>& p) {
    const std::size_t n = all->size();
    if (n == 0) {
      p.observer->complete();
      return;
    }
    auto [c, dispose, down, loop] = p.useNewChildContext();
    auto latest = std::make_shared<valueVector<T>>(n);
    auto completed = std::make_shared<std::size_t>(0);
    auto fail = disposeThenFail(dispose, down);
    auto end = [completed, n, finish = disposeThenComplete(dispose, down)] {
      if (++*completed == n) finish();
    };
    for (std::size_t i = 0; i < n; ++i) {
      run((*all)[i], loop, c,
          makeObserver<T>(
              [latest, i, down = down](const T& v) {
                latest->SetItem(i, v);
                if (auto list = latest->GetList()) down->next(*list);
              },
              fail, end));
    }
  });
}

template <class T>
Observable<std::vector<T>> CombineLatest(std::initializer_list<Observable<T>> sources) {
  return CombineLatest(std::vector<Observable<T>>(sources));
}

// The two-stream form, typed: {A = latest of a, B = latest of b}.
template <class TA, class TB>
Observable<util::Pair<TA, TB>> CombineLatest2(Observable<TA> a, Observable<TB> b) {
  auto wrap = [](const auto& v) { return std::any(v); };
  return Map(CombineLatest<std::any>({Map(std::move(a), wrap), Map(std::move(b), wrap)}),
             [](const std::vector<std::any>& l) {
               return util::MakePair(std::any_cast<TA>(l[0]), std::any_cast<TB>(l[1]));
             });
}

}  // namespace rx
