#pragma once
// The order of two compound nodes found by a walk, kept for one run.
// Sums and products are sorted again and again while the rules rebuild
// them, and their operands are often equal trees held in distinct cells (a
// cos(...) of the same argument built twice): each comparison of two such
// terms walks the whole shared part once more, which makes sorting a large
// answer cost more per term the deeper it nests. Cells never change once
// written, so until the arena is compacted two handles always compare alike.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ng/store/expr.h"

namespace ng {

class CompareMemo {
 public:
  // Comparisons of a run that do not use the memo.
  static constexpr std::uint32_t kPlainCalls = 16384;

  explicit CompareMemo(std::uint32_t plainCalls = kPlainCalls) : plainCalls_(plainCalls) {}

  // Whether this comparison should go through the memo: a run's first
  // comparisons do not, so that the many short runs pay nothing for it.
  bool Wanted() {
    if (calls_ >= plainCalls_) return true;
    ++calls_;
    return false;
  }
  // The kept order of a and b (compound nodes over distinct cells), if any.
  bool Find(Expr a, Expr b, int& order) const {
    if (slots_.empty()) return false;
    const Slot& s = slots_[index(a, b)];
    if (s.A != NodeKey(a) || s.B != NodeKey(b)) return false;
    order = s.Order;
    return true;
  }
  // Keeps the order of a and b, in place of whatever shared their slot.
  void Add(Expr a, Expr b, int order);
  // Forgets every order: the arena's cells were moved.
  void Clear() {
    slots_.clear();
    calls_ = 0;
  }

 private:
  struct Slot {
    std::uint64_t A = 0;  // 0: empty (no compound node has key 0)
    std::uint64_t B = 0;
    int Order = 0;
  };
  // A small table that stays in the cache and holds the pairs met last
  // saves nearly as much as a larger one: a quarter of the size costs a
  // depth-5 nested derivative 1% more work. It is made once per run and
  // stays small: larger blocks, or blocks replaced as the table grew, left
  // holes in the heap that cost a growing arena copies and fresh pages.
  static constexpr std::size_t kSlots = std::size_t{1} << 10;

  std::size_t index(Expr a, Expr b) const {
    std::uint64_t h = NodeKey(a) * 0x9e3779b97f4a7c15ull ^ NodeKey(b) * 0xc2b2ae3d27d4eb4full;
    h ^= h >> 29;
    return static_cast<std::size_t>(h) & (slots_.size() - 1);
  }

  std::vector<Slot> slots_;
  std::uint32_t plainCalls_;
  std::uint32_t calls_ = 0;
};

}  // namespace ng
