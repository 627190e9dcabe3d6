#include "ng/store/structural_order.h"

#include "util/sort.h"

namespace ng {

namespace {

int sign(std::int64_t d) {
  return (d > 0) - (d < 0);
}

}  // namespace

int compare(const Memory& m, Expr a, Expr b, const symbolOrder* order) {
  if (a.Type != b.Type) return a.Type < b.Type ? -1 : 1;
  const int arity = Arity(a.Type);
  if (arity > 0) {
    if (a.Value == b.Value) return 0;
    const ExprList xa = m.Operands(a), xb = m.Operands(b);
    for (int i = 0; i < arity; ++i) {
      if (const int r = compare(m, xa[i], xb[i], order); r != 0) return r;
    }
    return 0;
  }
  if (arity < 0) {
    const int na = ElementCount(a), nb = ElementCount(b);
    const bool isMat = a.Type == ExprType::Mat;
    if (na == nb && a.Value == b.Value && (!isMat || a.Size == b.Size)) return 0;
    const ExprList xa = m.Operands(a), xb = m.Operands(b);
    const int n = na < nb ? na : nb;
    auto ia = xa.begin(), ib = xb.begin();
    for (int i = 0; i < n; ++i, ++ia, ++ib) {
      if (const int r = compare(m, *ia, *ib, order); r != 0) return r;
    }
    if (na != nb) return na < nb ? -1 : 1;
    if (isMat) return sign(Memory::Size2(a).first - Memory::Size2(b).first);
    return 0;
  }
  if (order != nullptr && a.Type == ExprType::Symbol) return order->compare(a.Value, b.Value);
  return sign(std::int64_t{a.Value} - b.Value);
}

void naiveSort(const Memory& m, std::span<Expr> list, std::span<Expr> scratch) {
  auto less = [&m](Expr x, Expr y) { return naiveCompare(m, x, y) < 0; };
  util::mergeSort(list, scratch, less);
}

void naiveSort(const Memory& m, std::vector<Expr>& list) {
  util::SortStable(list, [&m](Expr x, Expr y) { return naiveCompare(m, x, y) < 0; });
}

}  // namespace ng
