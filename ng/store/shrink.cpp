// Compaction of the arena between evaluation runs.

#include <cstdlib>
#include <cstring>
#include <vector>

#include "ng/store/memory.h"

namespace ng {

bool Memory::Shrink(std::span<Expr> roots) {
  if (capacity_ <= kMinCapacity) return false;

  // Cells needed to store every root's operands without sharing: one per
  // operand of every compound node of the expanded trees. Shared graphs make
  // this exponential in the depth, so the count is 64-bit and stops as soon
  // as compaction would be refused anyway; that also bounds the time spent.
  std::uint64_t needed = 0;
  std::vector<Expr> pending;
  for (const Expr root : roots) {
    pending.push_back(root);
    while (!pending.empty()) {
      const Expr x = pending.back();
      pending.pop_back();
      if (x.IsLeaf()) continue;
      const int n = OperandCount(x);
      if (x.Value < 0 || std::int64_t{x.Value} + n > length_) [[unlikely]]
        util::Panic("index out of range");
      needed += static_cast<std::uint64_t>(n);
      if (8 * needed >= static_cast<std::uint64_t>(capacity_)) return false;
      for (int j = 0; j < n; ++j) {
        const Expr c = cells_[x.Value + j];
        if (!c.IsLeaf()) pending.push_back(c);
      }
    }
  }

  const auto a = static_cast<std::int64_t>(needed);
  Expr* fresh = nullptr;
  if (a > 0) {
    fresh = static_cast<Expr*>(std::malloc(static_cast<std::size_t>(4 * a) * sizeof(Expr)));
    // Not enough memory to compact: keep the arena as it is.
    if (fresh == nullptr) return false;
  }

  // Each tree is laid out depth first: a node's operand block, then the
  // subtree of each compound operand in operand order. Roots follow each other.
  struct Frame {
    std::int32_t block;  // new index of the operand block
    std::int32_t count;
    std::int32_t next;  // next operand to visit
  };
  std::vector<Frame> stack;
  std::int32_t cursor = 0;
  const auto place = [&](Expr& x) {
    const int n = OperandCount(x);
    const std::int32_t block = cursor;
    std::memcpy(fresh + block, cells_ + x.Value, static_cast<std::size_t>(n) * sizeof(Expr));
    cursor += n;
    x.Value = block;
    stack.push_back({block, n, 0});
  };
  for (Expr& root : roots) {
    if (root.IsLeaf()) continue;
    place(root);
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (f.next == f.count) {
        stack.pop_back();
        continue;
      }
      Expr& cell = fresh[f.block + f.next++];
      if (!cell.IsLeaf()) place(cell);  // may reallocate the stack: f is not used after
    }
  }

  std::free(cells_);
  cells_ = fresh;
  length_ = static_cast<std::int32_t>(a);
  capacity_ = 4 * a;
  return true;
}

}  // namespace ng
