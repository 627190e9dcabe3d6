#include "ng/store/tree_size.h"

namespace ng {

namespace {

// Counts budget down by one per cell; true once it reaches zero.
bool exhausts(const Memory& m, Expr x, int& budget) {
  if (--budget <= 0) return true;
  if (x.IsLeaf()) return false;
  const int count = OperandCount(x);
  const Expr* operands = m.OperandCells(x);
  for (int i = 0; i < count; ++i) {
    if (exhausts(m, operands[i], budget)) return true;
  }
  return false;
}

}  // namespace

bool HasCells(const Memory& m, Expr x, int n) {
  if (n <= 0) return true;
  int budget = n;
  return exhausts(m, x, budget);
}

}  // namespace ng
