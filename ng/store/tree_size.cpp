#include "ng/store/tree_size.h"

namespace ng {

namespace {

// Counts budget down by the operand cells of the compound node x, then by
// those of its compound operands in turn; true once it reaches zero. The
// cells are counted in another order than one by one, which changes only
// where the walk stops, not whether it does: leaves cost no call.
bool exhausts(const Memory& m, Expr x, int& budget) {
  const int count = OperandCount(x);
  if ((budget -= count) <= 0) return true;
  const Expr* operands = m.OperandCells(x);
  for (int i = 0; i < count; ++i) {
    if (!operands[i].IsLeaf() && exhausts(m, operands[i], budget)) return true;
  }
  return false;
}

}  // namespace

bool HasCells(const Memory& m, Expr x, int n) {
  if (n <= 1) return true;
  if (x.IsLeaf()) return false;
  int budget = n - 1;
  return exhausts(m, x, budget);
}

}  // namespace ng
