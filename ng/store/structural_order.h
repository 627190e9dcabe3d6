#pragma once
// The one total order on expression graphs. Kinds order first; nodes of one
// kind compare their operands in cell order (n-ary kinds up to the shorter
// list, the shorter list first, and matrix literals of equal elements by
// their row counts); leaves compare their Values as signed integers, or
// symbols by a symbol order when one is given. Flags never take part. Two
// nodes over the same operand cells are equal at once, so comparing shared
// subtrees costs constant time.
//
// The recursion depth is the nesting depth of the expressions.

#include <cstddef>
#include <span>
#include <vector>

#include "ng/store/compare_memo.h"
#include "ng/store/expr.h"
#include "ng/store/memory.h"
#include "ng/store/symbol_order.h"

namespace ng {

// -1 (a first), 0 (structurally equal) or +1; order may be null (symbols by
// code).
int compare(const Memory& m, Expr a, Expr b, const symbolOrder* order);

// The same, keeping the orders of the pairs it walks in memo and reading them
// back: memo belongs to one arena and one symbol order.
int compare(const Memory& m, Expr a, Expr b, const symbolOrder* order, CompareMemo& memo);

inline int naiveCompare(const Memory& m, Expr a, Expr b) {
  return compare(m, a, b, nullptr);
}
inline bool Equal(const Memory& m, Expr a, Expr b) {
  return naiveCompare(m, a, b) == 0;
}
inline bool NotEqual(const Memory& m, Expr a, Expr b) {
  return !Equal(m, a, b);
}

// Stable sort by naiveCompare (the merge sort of util/sort.h).
void naiveSort(const Memory& m, std::vector<Expr>& list);
// The same on a span, with scratch of the same length.
void naiveSort(const Memory& m, std::span<Expr> list, std::span<Expr> scratch);

}  // namespace ng
