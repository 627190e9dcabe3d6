#pragma once
// The quotient nodes of small integer pairs made in one run, each made once.
// Series and limits build the same few fractions over and over; an open
// addressing table keeps them without one heap node per entry. Most runs
// make only a handful, so the first slots live inside the cache itself: a
// fresh run allocates and fills nothing until it makes more.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ng/store/expr.h"

namespace ng {

class SmallFractionCache {
 public:
  SmallFractionCache() = default;
  // The table may point into the cache itself.
  SmallFractionCache(const SmallFractionCache&) = delete;
  SmallFractionCache& operator=(const SmallFractionCache&) = delete;

  // The node kept for (p, q), or null.
  const Expr* Find(std::int32_t p, std::int32_t q) const {
    const std::uint64_t k = key(p, q);
    for (std::size_t i = home(k);; i = (i + 1) & mask_) {
      const Slot& s = table_[i];
      if (s.Key == k) return &s.Value;
      if (s.Key == kEmpty) return nullptr;
    }
  }

  // Keeps v for (p, q), which is not kept yet.
  void Insert(std::int32_t p, std::int32_t q, Expr v) {
    if (2 * (size_ + 1) > mask_ + 1) grow();
    place(key(p, q), v);
    ++size_;
  }

  void Clear() {
    first_.fill(Slot{});
    table_ = first_.data();
    mask_ = first_.size() - 1;
    more_ = {};
    size_ = 0;
  }

 private:
  struct Slot {
    std::uint64_t Key = kEmpty;
    Expr Value;
  };
  // A zero key marks an empty slot, so that zeroed memory is an empty
  // table. No pair maps to it: the key of a pair is flipped in its top bit,
  // and only a numerator of the least 32-bit integer, which no small pair
  // has, with denominator 0 would flip to zero.
  static constexpr std::uint64_t kEmpty = 0;
  static constexpr std::size_t kFirstSlots = 16;

  static std::uint64_t key(std::int32_t p, std::int32_t q) {
    const std::uint64_t pair =
        std::uint64_t{static_cast<std::uint32_t>(p)} << 32 | static_cast<std::uint32_t>(q);
    return pair ^ std::uint64_t{1} << 63;
  }
  std::size_t home(std::uint64_t k) const {
    return static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
  }
  void place(std::uint64_t k, Expr v) {
    std::size_t i = home(k);
    while (table_[i].Key != kEmpty) i = (i + 1) & mask_;
    table_[i] = Slot{k, v};
  }
  // The first slots stay as they are while their entries move out.
  void grow() {
    const std::vector<Slot> old = std::move(more_);
    const Slot* from = old.empty() ? first_.data() : old.data();
    const std::size_t n = mask_ + 1;
    more_.assign(n == kFirstSlots ? 64 : 2 * n, Slot{});
    table_ = more_.data();
    mask_ = more_.size() - 1;
    for (std::size_t i = 0; i < n; ++i) {
      if (from[i].Key != kEmpty) place(from[i].Key, from[i].Value);
    }
  }

  std::array<Slot, kFirstSlots> first_{};
  // The table beyond the first slots, once it has grown.
  std::vector<Slot> more_;
  Slot* table_ = first_.data();
  std::size_t mask_ = kFirstSlots - 1;
  std::size_t size_ = 0;
};

}  // namespace ng
