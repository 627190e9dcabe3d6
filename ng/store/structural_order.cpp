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

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

// Hashes x's cell and its operands' while the budget of cells lasts.
std::uint64_t hashCells(const Memory& m, Expr x, int& budget) {
  --budget;
  if (x.IsLeaf()) {
    return mix(static_cast<std::uint64_t>(x.Type),
               static_cast<std::uint64_t>(static_cast<std::uint32_t>(x.Value)));
  }
  const std::int64_t shape = x.Type == ExprType::Mat ? x.Size : ElementCount(x);
  std::uint64_t h =
      mix(static_cast<std::uint64_t>(x.Type) << 32, static_cast<std::uint64_t>(shape));
  for (const Expr operand : m.Operands(x)) {
    if (budget <= 0) break;
    h = mix(h, hashCells(m, operand, budget));
  }
  return h;
}

}  // namespace

std::size_t structuralHash(const Memory& m, Expr x) {
  int budget = 32;
  std::uint64_t h = hashCells(m, x, budget);
  h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
  return static_cast<std::size_t>(h ^ (h >> 31));
}

void naiveSort(const Memory& m, std::span<Expr> list, std::span<Expr> scratch) {
  auto less = [&m](Expr x, Expr y) { return naiveCompare(m, x, y) < 0; };
  util::mergeSort(list, scratch, less);
}

void naiveSort(const Memory& m, std::vector<Expr>& list) {
  util::SortStable(list, [&m](Expr x, Expr y) { return naiveCompare(m, x, y) < 0; });
}

}  // namespace ng
