#include "ng/simplify/simplify_memo.h"

#include <algorithm>
#include <utility>

#include "ng/store/structural_order.h"

namespace ng {

namespace {

std::uint64_t finish(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

// The operand's hash into its node's: order matters, flags do not enter.
// One multiply per cell; the rotation brings the high bits, where the
// product gathers the operand's, down into the low ones.
std::uint64_t mix(std::uint64_t h, std::uint64_t operand) {
  h = (h ^ operand) * 0x9e3779b97f4a7c15ull;
  return h << 27 | h >> 37;
}

// A leaf's kind and value: the part of its cell that a hash reads.
std::uint64_t leafBits(Expr e) {
  return std::uint64_t{static_cast<std::uint8_t>(e.Type)} << 32 | static_cast<std::uint32_t>(e.Value);
}

std::uint64_t leafHash(Expr e) {
  return finish(leafBits(e) * 0x9e3779b97f4a7c15ull);
}

// The start of a node's hash: its kind and size.
std::uint64_t nodeSeed(Expr x, std::uint64_t salt) {
  return (std::uint64_t{static_cast<std::uint8_t>(x.Type)} << 48 | static_cast<std::uint16_t>(x.Size)) + salt;
}

}  // namespace

std::size_t SimplifyMemo::KeyOf(const Memory& m, Expr x) {
  if (x.IsLeaf()) return static_cast<std::size_t>(leafHash(x));
  if (const ShapeSlot* s = knownShape(x)) {
    if (s->Cells <= kMaxCells) return static_cast<std::size_t>(s->Hash);
  } else if (std::uint64_t hash; OperandCount(x) < kMaxCells && walkUnsimplified(m, x, 0, hash) <= kMaxCells) {
    // A long list is too large without reading it.
    return static_cast<std::size_t>(hash);
  }
  return static_cast<std::size_t>(operandsHash(m, x));
}

std::uint64_t SimplifyMemo::operandsHash(const Memory& m, Expr x) {
  const int n = OperandCount(x);
  const Expr* operands = m.OperandCells(x);
  std::uint64_t h = nodeSeed(x, 0x2545f4914f6cdd1dull);
  for (int i = 0; i < n; ++i) {
    const Expr operand = operands[i];
    h = mix(h, operand.IsLeaf() ? leafBits(operand) : finish(NodeKey(operand)));
  }
  return finish(h);
}

// Every operand counts one cell from the start, so that the budget of a
// compound operand is what the rest of the node leaves it. The shapes of
// the operands met before are read here, without a call.
int SimplifyMemo::walk(const Memory& m, Expr e, int budget, std::uint64_t& hash) {
  const int n = OperandCount(e);
  int cells = 1 + n;
  // Only a walk with the whole budget learns that the tree itself is too
  // large; a smaller budget ran out on its parent's account.
  if (cells > budget) return tooLarge(NodeKey(e), budget);
  const Expr* operands = m.OperandCells(e);
  std::uint64_t h = nodeSeed(e, 0x84222325cbf29ce4ull);
  for (int i = 0; i < n; ++i) {
    const Expr operand = operands[i];
    if (operand.IsLeaf()) {
      h = mix(h, leafBits(operand));
      continue;
    }
    std::uint64_t sub;
    int c;
    if (const ShapeSlot* s = knownShape(operand)) {
      c = s->Cells > budget - cells + 1 ? 0 : s->Cells;
      sub = s->Hash;
    } else {
      c = walk(m, operand, budget - cells + 1, sub);
    }
    if (c == 0) return tooLarge(NodeKey(e), budget);
    cells += c - 1;
    h = mix(h, sub);
  }
  h = finish(h);
  addShape(NodeKey(e), h, cells);
  hash = h;
  return cells;
}

int SimplifyMemo::walkUnsimplified(const Memory& m, Expr e, int depth, std::uint64_t& hash) {
  if (depth == kMaxUnsimplifiedDepth) {
    const int cells = walk(m, e, kMaxCells, hash);
    return cells == 0 ? kMaxCells + 1 : cells;
  }
  const int n = OperandCount(e);
  const Expr* operands = m.OperandCells(e);
  std::uint64_t h = nodeSeed(e, 0x84222325cbf29ce4ull);
  int cells = 1;
  for (int i = 0; i < n; ++i) {
    const Expr operand = operands[i];
    if (operand.IsLeaf()) {
      ++cells;
      h = mix(h, leafBits(operand));
      continue;
    }
    std::uint64_t sub = 0;
    int c;
    if (const ShapeSlot* s = knownShape(operand)) {
      c = s->Cells;
      sub = s->Hash;
    } else if (!operand.Simplified()) {
      c = walkUnsimplified(m, operand, depth + 1, sub);
    } else if (cells <= kMaxCells) {
      c = walk(m, operand, kMaxCells, sub);
      if (c == 0) c = kMaxCells + 1;
    } else {
      // The node is too large already, and a simplified operand is not
      // visited by the simplification: it is left unread.
      continue;
    }
    cells = std::min(cells + c, kMaxCells + 1);
    h = mix(h, sub);
  }
  if (cells > kMaxCells) {
    addShape(NodeKey(e), 0, kMaxCells + 1);
    return kMaxCells + 1;
  }
  h = finish(h);
  addShape(NodeKey(e), h, cells);
  hash = h;
  return cells;
}

int SimplifyMemo::tooLarge(std::uint64_t node, int budget) {
  if (budget == kMaxCells) addShape(node, 0, kMaxCells + 1);
  return 0;
}

void SimplifyMemo::growShapes() {
  std::vector<ShapeSlot> bigger(2 * shapes_.size());
  const std::uint32_t mask = static_cast<std::uint32_t>(bigger.size() - 1);
  for (const ShapeSlot& s : shapes_) {
    if (s.Generation == generation_) bigger[static_cast<std::uint32_t>(s.Node) & mask] = s;
  }
  shapes_ = std::move(bigger);
  shapeMask_ = mask;
}

void SimplifyMemo::Clear() {
  entries_.clear();
  shapeCount_ = 0;
  if (++generation_ == 0) {
    // After 2^32 calls the stamps wrap: forget them all once.
    for (Slot& s : slots_) s = Slot{};
    for (ShapeSlot& s : shapes_) s = ShapeSlot{};
    generation_ = 1;
  }
}

const SimplifyMemo::Result* SimplifyMemo::Find(const Memory& m, Expr x, std::size_t hash) const {
  if (entries_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.Generation != generation_) return nullptr;
    const Entry& e = entries_[s.Entry];
    if (e.Hash == hash && Equal(m, e.Key, x)) return &e.Value;
  }
}

void SimplifyMemo::Add(Expr x, std::size_t hash, Result result) {
  if (entries_.size() >= kMaxEntries) return;
  if (2 * (entries_.size() + 1) > slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].Generation == generation_) i = (i + 1) & mask;
  slots_[i] = Slot{generation_, static_cast<std::int32_t>(entries_.size())};
  entries_.push_back(Entry{hash, x, result});
}

void SimplifyMemo::grow() {
  std::vector<Slot> bigger(2 * slots_.size());
  const std::size_t mask = bigger.size() - 1;
  for (std::size_t n = 0; n < entries_.size(); ++n) {
    std::size_t i = entries_[n].Hash & mask;
    while (bigger[i].Generation == generation_) i = (i + 1) & mask;
    bigger[i] = Slot{generation_, static_cast<std::int32_t>(n)};
  }
  slots_ = std::move(bigger);
}

}  // namespace ng
