#pragma once
// The quotient nodes of small integer pairs made in one run, each made once.
// Series and limits build the same few fractions over and over; an open
// addressing table keeps them without one heap node per entry. Most runs
// make only a handful: the first slots live inside the cache, kept sparse so
// that look-ups rarely probe twice, and a run allocates nothing until it
// makes more.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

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
    if (size_ + 1 > capacity()) grow();
    place(key(p, q), v);
    ++size_;
  }

  void Clear() {
    owned_.reset();
    first_.fill(Slot{kEmpty, Expr{}});
    table_ = first_.data();
    mask_ = first_.size() - 1;
    size_ = 0;
  }

 private:
  struct Slot {
    std::uint64_t Key;
    Expr Value;
  };
  struct freeSlots {
    void operator()(Slot* p) const { std::free(p); }
  };
  // A zero key marks an empty slot. No pair maps to it: the key of a pair
  // is flipped in its top bit, and only the numerator of the least 32-bit
  // integer, which no small pair has, over 0 would flip to zero.
  static constexpr std::uint64_t kEmpty = 0;
  static constexpr std::size_t kFirstSlots = 32;
  static constexpr std::size_t kGrownSlots = 64;

  // The entries a table keeps before it grows: one slot in four of the
  // first, half of a grown one.
  std::size_t capacity() const {
    return table_ == first_.data() ? kFirstSlots / 4 : (mask_ + 1) / 2;
  }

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
  // The first slots stay as they are while their entries move out. Only
  // the keys of the new table are cleared: a value is read only under its
  // key.
  void grow() {
    const std::unique_ptr<Slot[], freeSlots> old = std::move(owned_);
    const Slot* from = old ? old.get() : first_.data();
    const std::size_t n = mask_ + 1;
    const std::size_t size = old ? 2 * n : kGrownSlots;
    owned_.reset(static_cast<Slot*>(std::malloc(size * sizeof(Slot))));
    if (!owned_) throw std::bad_alloc();
    for (std::size_t i = 0; i < size; ++i) owned_[i].Key = kEmpty;
    table_ = owned_.get();
    mask_ = size - 1;
    for (std::size_t i = 0; i < n; ++i) {
      if (from[i].Key != kEmpty) place(from[i].Key, from[i].Value);
    }
  }

  std::array<Slot, kFirstSlots> first_{};
  // The table beyond the first slots, once it has grown.
  std::unique_ptr<Slot[], freeSlots> owned_;
  Slot* table_ = first_.data();
  std::size_t mask_ = kFirstSlots - 1;
  std::size_t size_ = 0;
};

}  // namespace ng
