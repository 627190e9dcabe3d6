#pragma once
// Whether two expressions are the same cell for cell: kinds, flags, sizes
// and leaves, operand by operand. The structural order ignores flags; a
// short way that must give what a longer one gives is held to this.

#include "ng/store/expr.h"
#include "ng/store/memory.h"

namespace ng::testing {

inline bool Identical(const Memory& m, Expr a, Expr b) {
  if (a.Type != b.Type || a.Flags != b.Flags || a.Size != b.Size) return false;
  if (a.IsLeaf()) return a.Value == b.Value;
  const ExprList xa = m.Operands(a), xb = m.Operands(b);
  for (int i = 0; i < xa.size(); ++i) {
    if (!Identical(m, xa[i], xb[i])) return false;
  }
  return true;
}

}  // namespace ng::testing
