#pragma once
// Sliding windows: after each value, the last n values, oldest first, once n
// values have been seen. Every window is a new list that belongs to its
// receiver; later values never change it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "rx/map.h"
#include "rx/observable.h"
#include "util/panic.h"

namespace rx {

template <class T>
class slidingBuffer {
 public:
  explicit slidingBuffer(std::size_t size) : size_(size) { elements_.reserve(size + 1); }

  // The window after v, or nothing while fewer than size values were seen.
  std::optional<std::vector<T>> append(const T& v) {
    elements_.push_back(v);
    if (elements_.size() < size_) return std::nullopt;
    if (elements_.size() > size_) {
      std::move(elements_.begin() + 1, elements_.end(), elements_.begin());
      elements_.pop_back();
    }
    return elements_;
  }

 private:
  std::size_t size_;
  std::vector<T> elements_;  // storage reserved once, reused for every value
};

template <class T>
slidingBuffer<T> createSlidingBuffer(std::size_t n) {
  return slidingBuffer<T>(n);
}

// Windows of the last n values (n = 0: an empty list per value). No partial
// window is delivered, not even at completion. A negative n is refused.
template <class T>
Observable<std::vector<T>> BufferCount(Observable<T> source, int n) {
  if (n < 0) util::Panic("invalid argument");
  using W = std::vector<T>;
  return Observable<W>([source = std::move(source), n](const DataPublisher<W>& p) {
    auto [context, down, loop] = p.useInheritedContext();
    auto buffer = std::make_shared<slidingBuffer<T>>(static_cast<std::size_t>(n));
    run(source, loop, context,
        makeObserver<T>(
            [buffer, down = down](const T& v) {
              if (auto window = buffer->append(v)) down->next(*window);
            },
            down->error, down->complete));
  });
}

// Each value with the one before it: {earlier, later}.
template <class T>
Observable<std::array<T, 2>> Pairwise(Observable<T> source) {
  return Map(BufferCount(std::move(source), 2), [](const std::vector<T>& w) {
    return std::array<T, 2>{w[0], w[1]};
  });
}

}  // namespace rx
