#include "ng/store/tree_size.h"

#include <vector>

namespace ng {

namespace {

// Pending nodes that fit on the stack; the usual n is 64.
constexpr int kFixedPending = 64;

}  // namespace

// Counts n - 1 down by the operand cells of x, then of its compound
// operands in turn, from a list of pending cells rather than by recursion;
// true once it reaches zero. The order changes only where the walk stops,
// not whether it does. Every pending cell is one counted already, so fewer
// than n are ever pending; they are pointers into the arena, which the walk
// does not change.
bool HasCells(const Memory& m, Expr x, int n) {
  if (n <= 1) return true;
  if (x.IsLeaf()) return false;
  const Expr* fixed[kFixedPending];
  std::vector<const Expr*> spilled;
  const Expr** pending = fixed;
  if (n > kFixedPending) {
    spilled.resize(static_cast<std::size_t>(n));
    pending = spilled.data();
  }
  int budget = n - 1;
  int top = 0;
  for (Expr y = x;;) {
    const int count = OperandCount(y);
    if ((budget -= count) <= 0) return true;
    const Expr* operands = m.OperandCells(y);
    for (int i = 0; i < count; ++i) {
      if (!operands[i].IsLeaf()) pending[top++] = operands + i;
    }
    if (top == 0) return false;
    y = *pending[--top];
  }
}

}  // namespace ng
