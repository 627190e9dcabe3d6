#include "ng/simplify/simplify_memo.h"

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
std::uint64_t mix(std::uint64_t h, std::uint64_t operand) {
  return (h ^ operand) * 0x100000001b3ull + (h >> 29);
}

std::uint64_t leafHash(Expr e) {
  const std::uint64_t kind = static_cast<std::uint64_t>(e.Type);
  return finish((kind << 32 | static_cast<std::uint32_t>(e.Value)) * 0x9e3779b97f4a7c15ull);
}

}  // namespace

std::size_t SimplifyMemo::KeyOf(const Memory& m, Expr x) {
  if (x.IsLeaf()) return static_cast<std::size_t>(leafHash(x));
  // A long list is too large without reading it.
  Shape s;
  if (OperandCount(x) < kMaxCells && shapeOf(m, x, kMaxCells, s)) {
    return static_cast<std::size_t>(s.Hash);
  }
  return static_cast<std::size_t>(operandsHash(m, x));
}

std::uint64_t SimplifyMemo::operandsHash(const Memory& m, Expr x) {
  const int n = OperandCount(x);
  const Expr* operands = m.OperandCells(x);
  std::uint64_t h = finish((std::uint64_t{static_cast<std::uint8_t>(x.Type)} << 48 |
                            static_cast<std::uint16_t>(x.Size)) +
                           0x2545f4914f6cdd1dull);
  for (int i = 0; i < n; ++i) {
    const Expr operand = operands[i];
    h = mix(h, operand.IsLeaf() ? leafHash(operand) : finish(NodeKey(operand)));
  }
  return finish(h);
}

bool SimplifyMemo::shapeOf(const Memory& m, Expr e, int budget, Shape& out) {
  const std::uint64_t kind = static_cast<std::uint64_t>(e.Type);
  const std::uint64_t node = NodeKey(e);
  if (const Shape* known = findShape(node)) {
    if (known->Cells > budget) return false;
    out = *known;
    return true;
  }
  // Only a walk with the whole budget learns that the tree itself is too
  // large; a smaller budget ran out on its parent's account.
  const auto tooLarge = [&] {
    if (budget == kMaxCells) addShape(node, Shape{0, kMaxCells + 1});
    return false;
  };
  const int n = OperandCount(e);
  if (1 + n > budget) return tooLarge();
  const Expr* operands = m.OperandCells(e);
  std::uint64_t h = finish((kind << 48 | static_cast<std::uint16_t>(e.Size)) + 0x84222325cbf29ce4ull);
  int cells = 1;
  for (int i = 0; i < n; ++i) {
    const Expr operand = operands[i];
    if (operand.IsLeaf()) {
      ++cells;
      h = mix(h, leafHash(operand));
      continue;
    }
    Shape s;
    if (!shapeOf(m, operand, budget - cells, s)) return tooLarge();
    cells += s.Cells;
    h = mix(h, s.Hash);
  }
  out = Shape{finish(h), cells};
  addShape(node, out);
  return true;
}

const SimplifyMemo::Shape* SimplifyMemo::findShape(std::uint64_t node) const {
  const ShapeSlot& s = shapes_[static_cast<std::uint32_t>(node) & (shapes_.size() - 1)];
  return s.Generation == generation_ && s.Node == node ? &s.Value : nullptr;
}

void SimplifyMemo::addShape(std::uint64_t node, Shape shape) {
  if (2 * (shapeCount_ + 1) > shapes_.size() && shapes_.size() < 2 * kMaxEntries) {
    std::vector<ShapeSlot> bigger(2 * shapes_.size());
    const std::size_t mask = bigger.size() - 1;
    for (const ShapeSlot& s : shapes_) {
      if (s.Generation == generation_) bigger[static_cast<std::uint32_t>(s.Node) & mask] = s;
    }
    shapes_ = std::move(bigger);
  }
  shapes_[static_cast<std::uint32_t>(node) & (shapes_.size() - 1)] = ShapeSlot{node, shape, generation_};
  ++shapeCount_;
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
