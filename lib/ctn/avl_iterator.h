#pragma once
// In-order iteration over a tree without recursion, for range-for loops over
// Map and Set. It holds raw node pointers: the container must outlive it.

#include <cstddef>
#include <iterator>

#include "ctn/avl.h"

namespace ctn {

template <class T>
class AvlIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = T;
  using difference_type = std::ptrdiff_t;
  using pointer = const T*;
  using reference = const T&;

  AvlIterator() noexcept = default;
  explicit AvlIterator(const Avl<T>* root) noexcept { descendLeft(root); }

  reference operator*() const noexcept { return stack_[depth_ - 1]->Value; }
  pointer operator->() const noexcept { return &stack_[depth_ - 1]->Value; }

  AvlIterator& operator++() noexcept {
    const Avl<T>* node = stack_[--depth_];
    descendLeft(node->Right.get());
    return *this;
  }
  AvlIterator operator++(int) noexcept {
    AvlIterator before = *this;
    ++*this;
    return before;
  }

  friend bool operator==(const AvlIterator& a, const AvlIterator& b) noexcept {
    if (a.depth_ != b.depth_) return false;
    return a.depth_ == 0 || a.stack_[a.depth_ - 1] == b.stack_[b.depth_ - 1];
  }

 private:
  void descendLeft(const Avl<T>* node) noexcept {
    for (; node; node = node->Left.get()) stack_[depth_++] = node;
  }

  // An AVL tree of 2^31 elements is at most 45 levels high.
  const Avl<T>* stack_[48];
  int depth_ = 0;
};

}  // namespace ctn
