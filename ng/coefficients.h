#pragma once
// Coefficient splitting beyond the integer coefficient itself: the integer
// radicals of a factor list grouped by index.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "ng/expr.h"
#include "ng/expr_items.h"
#include "ng/int32.h"
#include "ng/memory.h"

namespace ng {

// Integer radicals n^(1/q) grouped by index q.
struct RootGroups {
  // (q, product of the n of index q), ascending in q.
  std::vector<std::pair<std::int32_t, Int32>> Groups;
  // The other elements, in order.
  std::vector<Expr> Others;
};
// Every power n^(1/q) with an integer literal n > 0 and an exponent that is a
// quotient of integer literals joins group q (its product tested for
// overflow: the flag is set and the product becomes 0). With fewer than two
// such powers there are no groups and Others is the whole list. An exponent
// p/q with p other than 1 is not canonical: a programming error (empty text).
RootGroups shiftAllRootNum(const Memory& m, std::span<const Expr> list, bool* overflow);

// The terms of a matrix sum, or x alone.
inline ExprItems matUnAdd(const Memory& m, Expr x) {
  if (x.Type == ExprType::MatAdd) return m.List(x);
  return ExprItems::One(x);
}

}  // namespace ng
