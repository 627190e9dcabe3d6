#pragma once
// The quotient nodes of small integer pairs made in one run, each made once.
// Series and limits build the same few fractions over and over; an open
// addressing table keeps them without one heap node per entry, and a fresh
// run starts it empty at no cost.

#include <cstdint>
#include <vector>

#include "ng/store/expr.h"

namespace ng {

class SmallFractionCache {
 public:
  // The node kept for (p, q), or null.
  const Expr* Find(std::int32_t p, std::int32_t q) const {
    if (slots_.empty()) return nullptr;
    const std::uint64_t k = key(p, q);
    for (std::size_t i = home(k);; i = (i + 1) & mask()) {
      const Slot& s = slots_[i];
      if (s.Key == k) return &s.Value;
      if (s.Key == kEmpty) return nullptr;
    }
  }

  // Keeps v for (p, q), which is not kept yet.
  void Insert(std::int32_t p, std::int32_t q, Expr v) {
    if (2 * (size_ + 1) > slots_.size()) grow();
    place(key(p, q), v);
    ++size_;
  }

  void Clear() {
    slots_.clear();
    size_ = 0;
  }

 private:
  struct Slot {
    std::uint64_t Key;
    Expr Value;
  };
  // No pair maps here: the key of an integer pair whose numerator is the
  // least 32-bit integer, which no small pair has.
  static constexpr std::uint64_t kEmpty = std::uint64_t{1} << 63;

  static std::uint64_t key(std::int32_t p, std::int32_t q) {
    return std::uint64_t{static_cast<std::uint32_t>(p)} << 32 | static_cast<std::uint32_t>(q);
  }
  std::size_t mask() const { return slots_.size() - 1; }
  std::size_t home(std::uint64_t k) const {
    return static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ull) >> 32) & mask();
  }
  void place(std::uint64_t k, Expr v) {
    std::size_t i = home(k);
    while (slots_[i].Key != kEmpty) i = (i + 1) & mask();
    slots_[i] = Slot{k, v};
  }
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{kEmpty, Expr{}});
    for (const Slot& s : old) {
      if (s.Key != kEmpty) place(s.Key, s.Value);
    }
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace ng
