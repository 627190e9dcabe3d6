#pragma once
// A basis of expressions (ng/store/vector_space.h) that identifies structurally
// equal elements under the run's canonical order: the basis of every
// collection of like terms and like factors in the simplifier.

#include <cstddef>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"
#include "ng/store/structural_order.h"
#include "ng/store/vector_space.h"

namespace ng {

// The canonical order; its zero is structural equality (the symbol order
// tells two symbols apart exactly when their codes differ), so equal
// elements are found by a structural hash of the whole tree.
struct ContextCompare {
  const MemoryContext* ctx;
  int operator()(const Expr& a, const Expr& b) const { return ctx->Compare(a, b); }
  std::size_t hash(const Expr& x) const { return ctx->Hash(x); }
  bool equal(const Expr& a, const Expr& b) const { return ctx->SameTree(a, b); }
};

using ExprBasis = basis<Expr, ContextCompare>;
using ExprVector = vector<Expr>;

inline ExprBasis NewExprBasis(const MemoryContext& ctx) {
  return ExprBasis(ContextCompare{&ctx});
}

}  // namespace ng
