/*
 * Takes ids from the front of the lowest free run; returned ids extend, join or start runs, so no
 * two runs ever touch.
 */
#include "ng/store/alloc32.h"

#include "util/panic.h"

namespace ng {

alloc32::alloc32(std::uint32_t bound) : bound_(bound) {
  util::Assert(bound != 0 && bound != 0xffffffff, "invalid argument");
  spans_ = spans_.Inserted(span{1, bound});
}

std::uint32_t alloc32::New() {
  const span* lowest = spans_.Min();
  if (lowest == nullptr) return 0;
  const span s = *lowest;
  // The shortened run overlaps the old one and so replaces it; a one-id run is deleted, as Lo + 1
  // would pass Hi.
  spans_ = s.Lo == s.Hi ? spans_.Deleted(s) : spans_.Inserted(span{s.Lo + 1, s.Hi});
  return s.Lo;
}

std::pair<std::vector<std::uint32_t>, bool> alloc32::BulkNew(std::int64_t count) {
  bool enough = false;
  std::int64_t free = 0;
  // Counted before any id is taken, so a failure changes nothing; count 0 still fails when no id
  // is free.
  for (const span& s : spans_) {
    free += std::int64_t{s.Hi} - s.Lo + 1;
    if (free >= count) {
      enough = true;
      break;
    }
  }
  if (!enough) return {{}, false};
  std::vector<std::uint32_t> ids;
  ids.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
  for (std::int64_t i = 0; i < count; ++i) ids.push_back(New());
  return {std::move(ids), true};
}

void alloc32::Delete(std::uint32_t id) {
  util::Assert(id != 0 && id <= bound_, "invalid argument");
  util::Assert(!spans_.Has(span{id, id}), "invalid operation");
  const span* left = spans_.Lookup(span{id - 1, id});
  const span* right = id < bound_ ? spans_.Lookup(span{id + 1, id + 1}) : nullptr;
  if (left != nullptr && right != nullptr) {
    const span merged{left->Lo, right->Hi};
    // merged overlaps both runs, so the right one goes first: freeing 4 between 1-3 and 5-9 leaves
    // 1-9.
    spans_ = spans_.Deleted(*right).Inserted(merged);
  } else if (left != nullptr) {
    spans_ = spans_.Inserted(span{left->Lo, id});
  } else if (right != nullptr) {
    spans_ = spans_.Inserted(span{id, right->Hi});
  } else {
    spans_ = spans_.Inserted(span{id, id});
  }
}

}  // namespace ng
