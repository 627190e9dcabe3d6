#pragma once
// The operands of an n-ary node, or one expression standing alone: what the
// simplifier reads as "the terms of x" or "the factors of x" without copying
// the arena's cells. Read-only; an ExprList stays valid while the arena grows.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "ng/store/expr.h"
#include "ng/store/expr_list.h"
#include "util/panic.h"

namespace ng {

class ExprItems {
 public:
  ExprItems() = default;
  // The cells of a view.
  ExprItems(ExprList list) : list_(list), count_(list.size()) {}
  // One expression.
  static ExprItems One(Expr x) {
    ExprItems items;
    items.one_ = x;
    items.single_ = true;
    items.count_ = 1;
    return items;
  }

  std::int32_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  Expr operator[](std::int32_t i) const {
    if (!single_) return list_[i];
    if (i != 0) [[unlikely]]
      util::Panic("index out of range");
    return one_;
  }
  Expr front() const { return (*this)[0]; }
  // The items from i on (i may equal the size).
  ExprItems From(std::int32_t i) const {
    if (!single_) return ExprItems(list_.From(i));
    util::Assert(i == 0 || i == 1, "index out of range");
    return i == 0 ? *this : ExprItems();
  }
  std::vector<Expr> ToVector() const { return std::vector<Expr>(begin(), end()); }

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Expr;
    using difference_type = std::ptrdiff_t;
    using reference = Expr;
    iterator() = default;
    Expr operator*() const { return (*items_)[i_]; }
    iterator& operator++() { return ++i_, *this; }
    iterator operator++(int) { return iterator(items_, i_++); }
    friend bool operator==(iterator a, iterator b) { return a.i_ == b.i_; }

   private:
    friend class ExprItems;
    iterator(const ExprItems* items, std::int32_t i) : items_(items), i_(i) {}
    const ExprItems* items_ = nullptr;
    std::int32_t i_ = 0;
  };
  iterator begin() const { return iterator(this, 0); }
  iterator end() const { return iterator(this, count_); }

 private:
  ExprList list_;
  Expr one_;
  bool single_ = false;
  std::int32_t count_ = 0;
};

}  // namespace ng
