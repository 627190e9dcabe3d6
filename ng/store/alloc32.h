#pragma once
// An allocator of 32-bit ids 1 to a bound that always hands out the lowest
// free id, so ids are reused lowest first. The free ids are kept as an
// ordered set of maximal runs [lo, hi].

#include <cstdint>
#include <utility>
#include <vector>

#include "ctn/ordering.h"
#include "ctn/set.h"

namespace ng {

class alloc32 {
 public:
  struct span {
    std::uint32_t Lo;
    std::uint32_t Hi;
  };
  // Disjoint runs by position; overlapping runs are Equal, so a lookup of
  // [a, a] finds the run holding a and an insertion replaces the run it
  // overlaps.
  struct spanCompare {
    ctn::Ordering operator()(const span& a, const span& b) const noexcept {
      if (b.Lo > a.Hi) return ctn::Ordering::Less;
      if (a.Lo > b.Hi) return ctn::Ordering::Greater;
      return ctn::Ordering::Equal;
    }
  };

  // All of 1 to bound free; "invalid argument" for bound 0 or 0xffffffff.
  explicit alloc32(std::uint32_t bound);

  // The lowest free id, or 0 when none is free.
  std::uint32_t New();
  // count ids, ascending, or nothing (and false) when fewer are free.
  std::pair<std::vector<std::uint32_t>, bool> BulkNew(std::int64_t count);
  // "invalid argument" for 0 or an id above the bound, "invalid operation"
  // for an id that is already free.
  void Delete(std::uint32_t id);

  std::uint32_t Bound() const { return bound_; }
  const ctn::Set<span, spanCompare>& Spans() const { return spans_; }

 private:
  std::uint32_t bound_;
  ctn::Set<span, spanCompare> spans_;
};

}  // namespace ng
