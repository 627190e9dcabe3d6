#pragma once
// An explicit matrix of element expressions, the working form of exact
// linear algebra: rows × cols handles row by row in one backing list. A grid
// holds handles only; the expressions live in the run's arena.

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "ng/store/expr.h"
#include "ng/store/memory.h"
#include "util/panic.h"

namespace ng {

class ExprGrid {
 public:
  // rows × cols literal zeros; both sides at least 1.
  ExprGrid(int rows, int cols) : rows_(rows), cols_(cols) {
    util::Assert(rows > 0 && cols > 0, "invalid argument");
    cells_.assign(static_cast<std::size_t>(rows) * cols, Expr::Integer(0));
  }

  // The identity of side n.
  static ExprGrid Identity(int n) {
    ExprGrid g(n, n);
    for (int i = 0; i < n; ++i) g.at(i, i) = Expr::Integer(1);
    return g;
  }
  // The elements of a matrix literal.
  static ExprGrid Of(const Memory& m, Expr literal) {
    const auto [rows, cols] = Memory::Size2(literal);
    ExprGrid g(rows, cols);
    const ExprList elements = m.List(literal);
    std::copy(elements.begin(), elements.end(), g.cells_.begin());
    return g;
  }

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  bool Square() const { return rows_ == cols_; }

  Expr& at(int i, int j) { return cells_[index(i, j)]; }
  Expr at(int i, int j) const { return cells_[index(i, j)]; }
  std::span<Expr> Row(int i) { return std::span<Expr>(cells_).subspan(index(i, 0), cols_); }
  std::span<const Expr> Row(int i) const {
    return std::span<const Expr>(cells_).subspan(index(i, 0), cols_);
  }
  // All elements, row by row: what a matrix literal of cols columns takes.
  std::span<const Expr> Elements() const { return cells_; }

  void SwapRows(int i, int j) {
    const std::span<Expr> a = Row(i), b = Row(j);
    std::swap_ranges(a.begin(), a.end(), b.begin());
  }

 private:
  std::size_t index(int i, int j) const {
    util::Assert(i >= 0 && i < rows_ && j >= 0 && j < cols_, "index out of range");
    return static_cast<std::size_t>(i) * cols_ + j;
  }

  int rows_;
  int cols_;
  std::vector<Expr> cells_;
};

// A new grid of literal zeros.
inline ExprGrid make2(int rows, int cols) {
  return ExprGrid(rows, cols);
}

}  // namespace ng
