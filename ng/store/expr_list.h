#pragma once
// Read-only views of consecutive arena cells: the operands of a node, or the
// rows of a matrix literal. A view holds the address of the arena's storage
// pointer and indices, never a pointer into the storage itself, so it stays
// valid (and reads the same cells) while the arena grows and moves its
// storage. Compaction (Memory::Shrink) invalidates every view.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "ng/store/expr.h"
#include "util/panic.h"

namespace ng {

class ExprList {
 public:
  class iterator {
   public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::input_iterator_tag;
    using value_type = Expr;
    using difference_type = std::ptrdiff_t;
    using reference = Expr;

    iterator() = default;
    Expr operator*() const { return (*cells_)[index_]; }
    Expr operator[](difference_type n) const { return (*cells_)[index_ + n]; }
    iterator& operator++() { return ++index_, *this; }
    iterator operator++(int) { return iterator(cells_, index_++); }
    iterator& operator--() { return --index_, *this; }
    iterator operator--(int) { return iterator(cells_, index_--); }
    iterator& operator+=(difference_type n) { return index_ += n, *this; }
    iterator& operator-=(difference_type n) { return index_ -= n, *this; }
    friend iterator operator+(iterator i, difference_type n) { return i += n; }
    friend iterator operator+(difference_type n, iterator i) { return i += n; }
    friend iterator operator-(iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(iterator a, iterator b) { return a.index_ - b.index_; }
    friend bool operator==(iterator a, iterator b) { return a.index_ == b.index_; }
    friend auto operator<=>(iterator a, iterator b) { return a.index_ <=> b.index_; }

   private:
    friend class ExprList;
    iterator(const Expr* const* cells, std::ptrdiff_t index) : cells_(cells), index_(index) {}
    const Expr* const* cells_ = nullptr;
    std::ptrdiff_t index_ = 0;
  };

  ExprList() = default;
  ExprList(const Expr* const* cells, std::int32_t first, std::int32_t count)
      : cells_(cells), first_(first), count_(count) {}

  std::int32_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Arena index of the first cell.
  std::int32_t First() const { return first_; }

  Expr operator[](std::int32_t i) const {
    if (static_cast<std::uint32_t>(i) >= static_cast<std::uint32_t>(count_)) [[unlikely]]
      util::Panic("index out of range");
    return (*cells_)[first_ + i];
  }
  Expr front() const { return (*this)[0]; }
  Expr back() const { return (*this)[count_ - 1]; }
  iterator begin() const { return iterator(cells_, first_); }
  iterator end() const { return iterator(cells_, std::ptrdiff_t{first_} + count_); }

  // The cells from i on (i may equal the size).
  ExprList From(std::int32_t i) const {
    util::Assert(i >= 0 && i <= count_, "index out of range");
    return ExprList(cells_, first_ + i, count_ - i);
  }
  std::vector<Expr> ToVector() const { return std::vector<Expr>(begin(), end()); }

 private:
  const Expr* const* cells_ = nullptr;
  std::int32_t first_ = 0;
  std::int32_t count_ = 0;
};

static_assert(std::random_access_iterator<ExprList::iterator>);

// The rows of a matrix literal: Rows() views of Cols() cells each.
class MatrixRows {
 public:
  MatrixRows(const Expr* const* cells, std::int32_t first, int rows, int cols)
      : cells_(cells), first_(first), rows_(rows), cols_(cols) {}

  int size() const { return rows_; }
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  ExprList operator[](int r) const {
    if (static_cast<unsigned>(r) >= static_cast<unsigned>(rows_)) [[unlikely]]
      util::Panic("index out of range");
    return ExprList(cells_, first_ + r * cols_, cols_);
  }

  class iterator {
   public:
    using value_type = ExprList;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    ExprList operator*() const { return (*rows_)[r_]; }
    iterator& operator++() { return ++r_, *this; }
    iterator operator++(int) {
      iterator old = *this;
      ++r_;
      return old;
    }
    friend bool operator==(iterator a, iterator b) { return a.r_ == b.r_; }

   private:
    friend class MatrixRows;
    iterator(const MatrixRows* rows, int r) : rows_(rows), r_(r) {}
    const MatrixRows* rows_ = nullptr;
    int r_ = 0;
  };
  iterator begin() const { return iterator(this, 0); }
  iterator end() const { return iterator(this, rows_); }

 private:
  const Expr* const* cells_;
  std::int32_t first_;
  int rows_;
  int cols_;
};

}  // namespace ng
