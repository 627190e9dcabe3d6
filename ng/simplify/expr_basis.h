#pragma once
// A basis of expressions (ng/store/vector_space.h) that identifies structurally
// equal elements under the run's canonical order: the basis of every
// collection of like terms and like factors in the simplifier.

#include "ng/eval/memory_context.h"
#include "ng/store/expr.h"
#include "ng/store/vector_space.h"

namespace ng {

struct ContextCompare {
  const MemoryContext* ctx;
  int operator()(const Expr& a, const Expr& b) const { return ctx->Compare(a, b); }
};

using ExprBasis = basis<Expr, ContextCompare>;
using ExprVector = vector<Expr>;

inline ExprBasis NewExprBasis(const MemoryContext& ctx) {
  return ExprBasis(ContextCompare{&ctx});
}

}  // namespace ng
