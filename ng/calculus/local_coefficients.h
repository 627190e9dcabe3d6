#pragma once
// The coefficient list of a series (ng/calculus/local_repr.h). A request
// makes and drops a series at every step, most of them a handful of
// coefficients long, so the list keeps that many inline and takes a heap
// block only past them: a block for each would cost more than the
// arithmetic on the coefficients.

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <span>

#include "ng/store/expr.h"

namespace ng {

class localCoefficients {
 public:
  // Enough for the orders usually asked, with a pole or two.
  static constexpr std::size_t kInline = 16;

  localCoefficients() = default;
  // n copies of value.
  localCoefficients(std::size_t n, Expr value);
  explicit localCoefficients(std::span<const Expr> list) { assign(list); }
  localCoefficients(std::initializer_list<Expr> list) {
    // Inline, so that a list of one or two literals is a store or two.
    if (list.size() > kInline) grow(list.size());
    for (const Expr e : list) data_[size_++] = e;
  }
  localCoefficients(const localCoefficients& other) { assign(other); }
  localCoefficients(localCoefficients&& other) noexcept { take(other); }
  localCoefficients& operator=(const localCoefficients& other) {
    if (this != &other) assign(other);
    return *this;
  }
  localCoefficients& operator=(localCoefficients&& other) noexcept {
    if (this != &other) {
      release();
      take(other);
    }
    return *this;
  }
  ~localCoefficients() { release(); }

  Expr* data() { return data_; }
  const Expr* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  Expr* begin() { return data_; }
  Expr* end() { return data_ + size_; }
  const Expr* begin() const { return data_; }
  const Expr* end() const { return data_ + size_; }
  std::reverse_iterator<Expr*> rbegin() { return std::reverse_iterator<Expr*>(end()); }
  std::reverse_iterator<Expr*> rend() { return std::reverse_iterator<Expr*>(begin()); }

  Expr& operator[](std::size_t k) { return data_[k]; }
  Expr operator[](std::size_t k) const { return data_[k]; }
  Expr front() const { return data_[0]; }
  Expr back() const { return data_[size_ - 1]; }

  void reserve(std::size_t n) {
    if (n > capacity_) grow(n);
  }
  void push_back(Expr e) {
    if (size_ == capacity_) grow(2 * capacity_);
    data_[size_++] = e;
  }
  void clear() { size_ = 0; }
  // Drops [first, last), moving the rest down; first where the rest starts.
  Expr* erase(Expr* first, Expr* last) {
    if (last != end())
      std::memmove(first, last, static_cast<std::size_t>(end() - last) * sizeof(Expr));
    size_ -= static_cast<std::size_t>(last - first);
    return first;
  }

 private:
  bool onHeap() const { return data_ != inline_.items; }
  // The list of other, this one's own block released or reused.
  void assign(std::span<const Expr> list);
  void assign(const localCoefficients& other) {
    assign(std::span<const Expr>(other.data_, other.size_));
  }
  // Other's list, other left empty; this holds no block. A heap block
  // changes hands, an inline list is copied.
  void take(localCoefficients& other) noexcept {
    if (other.onHeap()) {
      data_ = other.data_;
      capacity_ = other.capacity_;
      other.data_ = other.inline_.items;
      other.capacity_ = kInline;
    } else {
      data_ = inline_.items;
      capacity_ = kInline;
      // Copies of fixed sizes (a quarter, half or all of the inline block)
      // are a few moves each, where one of the list's own length would call
      // memcpy.
      if (other.size_ <= kInline / 4) {
        std::memcpy(inline_.items, other.inline_.items, sizeof(inline_.items) / 4);
      } else if (other.size_ <= kInline / 2) {
        std::memcpy(inline_.items, other.inline_.items, sizeof(inline_.items) / 2);
      } else {
        std::memcpy(inline_.items, other.inline_.items, sizeof(inline_.items));
      }
    }
    size_ = other.size_;
    other.size_ = 0;
  }
  void release() noexcept {
    if (onHeap()) releaseBlock();
  }
  void releaseBlock() noexcept;
  // Room for at least n, the list kept.
  void grow(std::size_t n);

  // Left uninitialized: only the first size_ entries are ever read.
  union inlineItems {
    inlineItems() {}
    Expr items[kInline];
  };

  inlineItems inline_;
  Expr* data_ = inline_.items;
  std::size_t size_ = 0;
  std::size_t capacity_ = kInline;
};

}  // namespace ng
