#pragma once
// Structural equality of two canonical parts, the question behind like terms
// and like bases, answered without a walk when the handles tell: trees of
// other kinds, sums and products of other lengths, or leaves of other values
// differ. Only then is the run's structural equality asked.

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

inline bool SameTreeQuick(const MemoryContext& ctx, Expr x, Expr y) {
  if (x.Type != y.Type || x.Size != y.Size) return false;
  if (x.IsLeaf()) return x.Value == y.Value;
  return ctx.SameTree(x, y);
}

}  // namespace ng
