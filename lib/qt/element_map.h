#pragma once
// The map from list element to converted value that ConvertListState
// publishes: built once, never changed, shared by every reader. Open
// addressing over one array of entries, so that building a thousand costs
// two allocations instead of one per entry (the list converter rebuilds it
// at every change of the list). Elements are hashed by std::hash, which a
// record type specializes, and matched by their ==.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace qt {

template <class S, class T>
class ElementMap {
 public:
  ElementMap() = default;
  explicit ElementMap(std::size_t expected) {
    entries_.reserve(expected);
    std::size_t capacity = 8;
    while (capacity < 2 * expected) capacity *= 2;
    slots_.assign(capacity, 0);
  }

  // Stores v under e; an equal element already there gets v instead.
  void Assign(const S& e, T v) {
    if (2 * (entries_.size() + 1) > slots_.size()) grow();
    std::uint32_t& slot = slots_[slotOf(e)];
    if (slot != 0) {
      entries_[slot - 1].second = std::move(v);
      return;
    }
    entries_.emplace_back(e, std::move(v));
    slot = static_cast<std::uint32_t>(entries_.size());
  }

  // The value stored under an element equal to e, or null.
  const T* Lookup(const S& e) const {
    if (slots_.empty()) return nullptr;
    const std::uint32_t slot = slots_[slotOf(e)];
    return slot != 0 ? &entries_[slot - 1].second : nullptr;
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // In no order that anyone may rely on.
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  // The position of the slot holding e, or of the empty one where it
  // would go; the table is never full.
  std::size_t slotOf(const S& e) const {
    // Pointers hash to their address, whose low bits are all alike: the
    // high bits of the product mix them in.
    const std::uint64_t h = std::uint64_t{std::hash<S>{}(e)} * 0x9E3779B97F4A7C15ull;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(h >> 32) & mask;; i = (i + 1) & mask) {
      const std::uint32_t slot = slots_[i];
      if (slot == 0 || entries_[slot - 1].first == e) return i;
    }
  }

  void grow() {
    slots_.assign(std::max<std::size_t>(16, 2 * slots_.size()), 0);
    for (std::uint32_t i = 0; i < entries_.size(); ++i) slots_[slotOf(entries_[i].first)] = i + 1;
  }

  std::vector<std::pair<S, T>> entries_;
  std::vector<std::uint32_t> slots_;  // entry index + 1; 0 is empty
};

}  // namespace qt
