#include "ng/simplify/like_term_basis.h"

#include <cstdint>

namespace ng {

namespace {

// The most operands of a rest that is read cell by cell.
constexpr int kFewLeaves = 4;

// What structural equality reads of a leaf: its kind and value.
std::uint64_t leafKey(Expr x) {
  return std::uint64_t{static_cast<std::uint8_t>(x.Type)} << 32 | static_cast<std::uint32_t>(x.Value);
}

}  // namespace

// Over what structural equality reads: the kind, the element count (a
// matrix's shape) and each leaf, never the flags.
std::size_t LikeTermCompare::hash(const Expr& x) const {
  const int n = OperandCount(x);
  if (x.IsLeaf() || n > kFewLeaves) return ctx->Hash(x);
  const Expr* cells = ctx->Mem().OperandCells(x);
  std::uint64_t h = (std::uint64_t{static_cast<std::uint8_t>(x.Type)} << 16 |
                     static_cast<std::uint16_t>(x.Size)) *
                    0x9e3779b97f4a7c15ull;
  for (int i = 0; i < n; ++i) {
    if (!cells[i].IsLeaf()) return ctx->Hash(x);
    h = (h ^ leafKey(cells[i])) * 0xbf58476d1ce4e5b9ull;
  }
  return static_cast<std::size_t>(h ^ (h >> 31));
}

bool LikeTermCompare::equal(const Expr& a, const Expr& b) const {
  if (a.Type != b.Type || a.Size != b.Size) return false;
  if (a.IsLeaf()) return a.Value == b.Value;
  if (a.Value == b.Value) return true;
  const int n = OperandCount(a);
  if (n <= kFewLeaves) {
    const Memory& m = ctx->Mem();
    const Expr* x = m.OperandCells(a);
    const Expr* y = m.OperandCells(b);
    int i = 0;
    for (; i < n && x[i].IsLeaf() && y[i].IsLeaf(); ++i) {
      if (leafKey(x[i]) != leafKey(y[i])) return false;
    }
    if (i == n) return true;
  }
  return ctx->SameTree(a, b);
}

}  // namespace ng
