/*
 * Hashes an expression by types, shapes and leaf values, so equal trees hash alike wherever their
 * operands lie in the arena. Of answers leaves directly and sends compound nodes to nodeHash,
 * which recurses and remembers each result through add. Keys come from the Expr alone, so the
 * table must be cleared before it serves another arena or one whose cells have moved.
 */
#include "ng/store/structural_hash.h"

#include <algorithm>
#include <utility>

namespace ng {

namespace {

std::uint64_t finishStructuralHash(std::uint64_t h) {
  h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
  h = (h ^ (h >> 27)) * 0x94d049bb133111ebull;
  return h ^ (h >> 31);
}

std::uint64_t mixStructuralHash(std::uint64_t h, std::uint64_t v) {
  return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

std::uint64_t leafStructuralHash(Expr x) {
  // The unsigned cast keeps a negative value from spreading its sign bits over the type.
  return finishStructuralHash(std::uint64_t{static_cast<std::uint8_t>(x.Type)} << 32 |
                              static_cast<std::uint32_t>(x.Value));
}

}  // namespace

std::size_t StructuralHashes::Of(const Memory& m, Expr x) {
  if (x.IsLeaf()) return static_cast<std::size_t>(leafStructuralHash(x));
  // Checked only between expressions, so one large expression may take the table past kMaxNodes.
  if (count_ >= kMaxNodes) Clear();
  return static_cast<std::size_t>(nodeHash(m, x));
}

void StructuralHashes::Clear() {
  slots_.clear();
  count_ = 0;
}

std::uint64_t StructuralHashes::nodeHash(const Memory& m, Expr x) {
  const std::uint64_t node = NodeKey(x);
  if (!slots_.empty()) {
    const std::size_t mask = slots_.size() - 1;
    // Node 0 marks a free slot; add keeps at least half of them free, so the probe ends.
    for (std::size_t i = finishStructuralHash(node) & mask; slots_[i].Node != 0; i = (i + 1) & mask) {
      if (slots_[i].Node == node) return slots_[i].Hash;
    }
  }
  // Matrices of 2 by 3 and 3 by 2 have equal element counts, so Mat hashes its encoded shape.
  const std::int64_t shape = x.Type == ExprType::Mat ? x.Size : ElementCount(x);
  std::uint64_t h = finishStructuralHash(std::uint64_t{static_cast<std::uint8_t>(x.Type)} << 32 ^
                                         static_cast<std::uint64_t>(shape));
  const int n = OperandCount(x);
  const Expr* operands = m.OperandCells(x);  // nothing here appends to the arena
  for (int i = 0; i < n; ++i) {
    const Expr operand = operands[i];
    h = mixStructuralHash(h, operand.IsLeaf() ? leafStructuralHash(operand) : nodeHash(m, operand));
  }
  h = finishStructuralHash(h);
  // The recursion may have replaced slots_, so add probes afresh.
  add(node, h);
  return h;
}

void StructuralHashes::add(std::uint64_t node, std::uint64_t hash) {
  // Sizes start at 256 and double, so size - 1 is a valid mask. The 129th node makes 258 > 256 and
  // grows the table to 512.
  if (2 * (count_ + 1) > slots_.size()) {
    std::vector<Slot> bigger(std::max<std::size_t>(256, 2 * slots_.size()));
    const std::size_t mask = bigger.size() - 1;
    for (const Slot& s : slots_) {
      if (s.Node == 0) continue;
      std::size_t i = finishStructuralHash(s.Node) & mask;
      while (bigger[i].Node != 0) i = (i + 1) & mask;
      bigger[i] = s;
    }
    slots_ = std::move(bigger);
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = finishStructuralHash(node) & mask;
  while (slots_[i].Node != 0) i = (i + 1) & mask;
  slots_[i] = Slot{node, hash};
  ++count_;
}

}  // namespace ng
