#include "ng/simplify/simplify_memo.h"

#include <utility>

#include "ng/store/structural_order.h"

namespace ng {

std::optional<std::size_t> SimplifyMemo::KeyOf(const Memory& m, Expr x) {
  // A long list is too large without reading it.
  if (OperandCount(x) >= kMaxCells) return std::nullopt;
  // The cells in preorder: kinds, element counts and leaf values, flags left
  // out as structural equality leaves them out (a node's Value is where its
  // operands lie, not what they are). The walk keeps its own stack of the
  // operand runs still to read.
  struct Run {
    const Expr* next;
    int left;
  };
  Run stack[kMaxCells];
  int depth = 0;
  int cells = 0;
  std::uint64_t h = 0x84222325cbf29ce4ull;
  Expr e = x;
  while (true) {
    if (++cells > kMaxCells) return std::nullopt;
    const std::uint64_t kind = static_cast<std::uint64_t>(e.Type);
    if (e.IsLeaf()) {
      h = (h ^ (kind << 32 | static_cast<std::uint32_t>(e.Value))) * 0x100000001b3ull;
    } else {
      h = (h ^ (kind << 48 | static_cast<std::uint16_t>(e.Size))) * 0x100000001b3ull;
      const int n = OperandCount(e);
      if (n > 0) stack[depth++] = Run{m.OperandCells(e), n};
    }
    while (depth > 0 && stack[depth - 1].left == 0) --depth;
    if (depth == 0) break;
    Run& top = stack[depth - 1];
    e = *top.next++;
    --top.left;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return static_cast<std::size_t>(h);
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
