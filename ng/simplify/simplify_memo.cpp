#include "ng/simplify/simplify_memo.h"

#include <utility>

#include "ng/store/structural_order.h"

namespace ng {

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

// Hashes x's cells in preorder, kinds, element counts and leaf values (flags
// left out, as structural equality leaves them out); false once more than
// the budget of cells would be needed.
bool hashCells(const Memory& m, Expr x, int& budget, std::uint64_t& h) {
  if (--budget < 0) return false;
  if (x.IsLeaf()) {
    h = mix(h, mix(static_cast<std::uint64_t>(x.Type),
                   static_cast<std::uint64_t>(static_cast<std::uint32_t>(x.Value))));
    return true;
  }
  const std::int64_t shape = x.Type == ExprType::Mat ? x.Size : ElementCount(x);
  h = mix(h, mix(static_cast<std::uint64_t>(x.Type) << 32, static_cast<std::uint64_t>(shape)));
  for (const Expr operand : m.Operands(x)) {
    if (!hashCells(m, operand, budget, h)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::size_t> SimplifyMemo::KeyOf(const Memory& m, Expr x) {
  // A long list is too large without reading it.
  if (Arity(x.Type) < 0 && ElementCount(x) >= kMaxCells) return std::nullopt;
  int budget = kMaxCells;
  std::uint64_t h = 0;
  if (!hashCells(m, x, budget, h)) return std::nullopt;
  h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
  return static_cast<std::size_t>(h ^ (h >> 31));
}

void SimplifyMemo::Clear() {
  entries_.clear();
  if (++generation_ == 0) {
    // After 2^32 calls the stamps wrap: forget them all once.
    for (Slot& s : slots_) s = Slot{};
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
