/*
 * Orders two expressions by walking them side by side until the first difference. compare settles
 * kinds, shared cells, lengths and matrix shapes and leaves operand lists to compareOperands,
 * which calls back for compound operands. compareKept makes the same walk but reads and stores the
 * results of pairs in a CompareMemo. Both routes must give the same order, so a rule changed in
 * one has to change in the other.
 */
#include "ng/store/structural_order.h"

#include "util/sort.h"

namespace ng {

namespace {

int sign(std::int64_t d) {
  return (d > 0) - (d < 0);
}

}  // namespace

namespace {

// Two leaves of one kind.
int compareLeaves(Expr a, Expr b, const symbolOrder* order) {
  if (order != nullptr && a.Type == ExprType::Symbol) return order->compare(a.Value, b.Value);
  // Widened before subtracting, since 2147483647 - (-1) does not fit in 32 bits.
  return sign(std::int64_t{a.Value} - b.Value);
}

int compareKept(const Memory& m, Expr a, Expr b, const symbolOrder* order, CompareMemo& memo);

// Operand by operand, through memo when there is one; equal leaves (the
// usual common coefficient or symbol) are passed over without a call. A
// symbol code 0 is left to the symbol order, which refuses it.
int compareOperands(const Memory& m, const Expr* xa, const Expr* xb, int n,
                    const symbolOrder* order, CompareMemo* memo = nullptr) {
  for (int i = 0; i < n; ++i) {
    const Expr u = xa[i], v = xb[i];
    if (u.Type != v.Type) return u.Type < v.Type ? -1 : 1;
    if (u.IsLeaf()) {
      if (u.Value == v.Value && !(u.Type == ExprType::Symbol && u.Value == 0)) continue;
      // Different symbol codes can tie here, when a local order gives their names one rank and
      // their subscripts agree, so the walk goes on.
      if (const int r = compareLeaves(u, v, order); r != 0) return r;
      continue;
    }
    const int r = memo ? compareKept(m, u, v, order, *memo) : compare(m, u, v, order);
    if (r != 0) return r;
  }
  return 0;
}

}  // namespace

int compare(const Memory& m, Expr a, Expr b, const symbolOrder* order) {
  if (a.Type != b.Type) return a.Type < b.Type ? -1 : 1;
  const int arity = Arity(a.Type);
  if (arity > 0) {
    if (a.Value == b.Value) return 0;
    return compareOperands(m, m.OperandCells(a), m.OperandCells(b), arity, order);
  }
  if (arity < 0) {
    const int na = ElementCount(a), nb = ElementCount(b);
    const bool isMat = a.Type == ExprType::Mat;
    // The same first cell is not enough here: lists of different lengths may share it, and a 2x3
    // and a 3x2 matrix over the same six cells differ only in Size.
    if (na == nb && a.Value == b.Value && (!isMat || a.Size == b.Size)) return 0;
    const int n = na < nb ? na : nb;
    if (const int r = compareOperands(m, m.OperandCells(a), m.OperandCells(b), n, order); r != 0)
      return r;
    if (na != nb) return na < nb ? -1 : 1;
    // Only the shape is left to differ: 2x3 against 3x2 gives 2 - 3, so -1.
    if (isMat) return sign(Memory::Size2(a).first - Memory::Size2(b).first);
    return 0;
  }
  return compareLeaves(a, b, order);
}

namespace {

// compare, reading and keeping the order of every pair of distinct compound
// nodes it walks.
int compareKept(const Memory& m, Expr a, Expr b, const symbolOrder* order, CompareMemo& memo) {
  if (a.Type != b.Type) return a.Type < b.Type ? -1 : 1;
  if (a.IsLeaf()) return compareLeaves(a, b, order);
  const int arity = Arity(a.Type);
  const int na = arity > 0 ? arity : ElementCount(a), nb = arity > 0 ? arity : ElementCount(b);
  const bool isMat = a.Type == ExprType::Mat;
  if (na == nb && a.Value == b.Value && (!isMat || a.Size == b.Size)) return 0;
  if (int kept; memo.Find(a, b, kept)) return kept;
  int r = compareOperands(m, m.OperandCells(a), m.OperandCells(b), na < nb ? na : nb, order, &memo);
  if (r == 0 && na != nb) r = na < nb ? -1 : 1;
  if (r == 0 && isMat) r = sign(Memory::Size2(a).first - Memory::Size2(b).first);
  // Kept only after the length and row tie-breaks, because a later hit returns it as the final
  // answer.
  memo.Add(a, b, r);
  return r;
}

}  // namespace

int compare(const Memory& m, Expr a, Expr b, const symbolOrder* order, CompareMemo& memo) {
  // Asked once; the walk then keeps to the chosen route.
  return memo.Wanted() ? compareKept(m, a, b, order, memo) : compare(m, a, b, order);
}

void naiveSort(const Memory& m, std::span<Expr> list, std::span<Expr> scratch) {
  auto less = [&m](Expr x, Expr y) { return naiveCompare(m, x, y) < 0; };
  util::mergeSort(list, scratch, less);
}

void naiveSort(const Memory& m, std::vector<Expr>& list) {
  util::SortStable(list, [&m](Expr x, Expr y) { return naiveCompare(m, x, y) < 0; });
}

}  // namespace ng
