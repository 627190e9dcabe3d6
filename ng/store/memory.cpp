#include "ng/store/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ng {

Memory::Memory(std::int64_t cellLimit) : limit_(cellLimit) {
  util::Assert(cellLimit >= 0 && cellLimit <= kMaxCells, "invalid argument");
}

Memory::~Memory() {
  std::free(cells_);
}

void Memory::Grow(std::int64_t n) {
  const std::int64_t need = std::int64_t{length_} + n;
  if (n < 0 || need > limit_) ThrowArenaExhausted();
  // Doubling keeps appends amortised constant; Shrink decides by capacity.
  std::int64_t target = std::min(std::max({need, capacity_ * 2, kMinCapacity}), limit_);
  void* grown = std::realloc(cells_, static_cast<std::size_t>(target) * sizeof(Expr));
  if (grown == nullptr && target > need) {
    target = need;
    grown = std::realloc(cells_, static_cast<std::size_t>(target) * sizeof(Expr));
  }
  if (grown == nullptr) ThrowArenaExhausted();
  cells_ = static_cast<Expr*>(grown);
  capacity_ = target;
}

// Append when the storage must grow first. The list may be cells of the
// arena itself, which growing moves: then they are read where they moved to.
std::int32_t Memory::AppendGrowing(std::span<const Expr> list) {
  const std::size_t n = list.size();
  const Expr* from = list.data();
  const std::uintptr_t offset =
      reinterpret_cast<std::uintptr_t>(from) - reinterpret_cast<std::uintptr_t>(cells_);
  const bool inArena = offset < static_cast<std::uintptr_t>(length_) * sizeof(Expr);
  Grow(static_cast<std::int64_t>(n));
  if (inArena) from = cells_ + offset / sizeof(Expr);
  const std::int32_t first = length_;
  length_ += static_cast<std::int32_t>(n);
  CopyCells(cells_ + first, from, n);
  return first;
}

std::int32_t Memory::Append(ExprList list) {
  // Claim first: the source cells are read from the storage as it is after
  // any growth.
  const std::int32_t first = Claim(list.size());
  if (!list.empty()) {
    std::memmove(cells_ + first, cells_ + list.First(), list.size() * sizeof(Expr));
  }
  return first;
}

std::int32_t Memory::NewL(ExprList list) {
  util::Assert(list.size() <= kMaxOperands, "");
  return Append(list);
}

std::int32_t Memory::NewL1(std::span<const Expr> list) {
  util::Assert(list.size() <= kMaxOperands, "invalid argument");
  return Append(list);
}

std::int32_t Memory::NewAll(ExprList list) {
  return Append(list);
}

std::pair<int, int> Memory::Size2(Expr x) {
  util::Assert(x.Size < 0, "invalid argument");
  const int m = -x.Size;
  return {(m >> 7) & 0x7f, m & 0x7f};
}

MatrixRows Memory::List2(Expr x) const {
  const auto [rows, cols] = Size2(x);
  if (x.Value < 0 || std::int64_t{x.Value} + std::int64_t{rows} * cols > length_) [[unlikely]]
    util::Panic("index out of range");
  return MatrixRows(&cells_, x.Value, rows, cols);
}

}  // namespace ng
