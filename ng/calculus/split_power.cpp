/*
 * Steps through the compositions of a total by rewriting one vector in place: each Next() derives
 * the coming tuple from the one it left there, and splitPower1 is a loop over that walk.
 */
#include "ng/calculus/split_power.h"

#include <cstdint>

#include "util/panic.h"

namespace ng {

void splitPower1(std::int32_t total, std::int32_t count, std::int32_t minimum,
                 const std::function<bool(std::span<const std::int32_t>)>& consumer) {
  splitPower walk(total, count, minimum);
  while (walk.Next()) {
    // The span views the walk's own vector, so a consumer that keeps a tuple must copy it.
    if (!consumer(walk.Parts())) return;
  }
}

splitPower::splitPower(std::int32_t total, std::int32_t count, std::int32_t minimum)
    : total_(total), minimum_(minimum) {
  if (total < 0 || count <= 0 || minimum < 0) util::Panic("invalid argument");
  // Widened so that count * minimum cannot wrap; passing this also keeps the 32-bit products in
  // Next() in range.
  if (std::int64_t{total} < std::int64_t{count} * minimum) util::Panic("invalid arguments");
  parts_.assign(count, minimum);
}

bool splitPower::Next() {
  if (done_) return false;
  const auto count = static_cast<std::int32_t>(parts_.size());
  if (!started_) {
    started_ = true;
    parts_[count - 1] = total_ - (count - 1) * minimum_;
    return true;
  }
  // The next tuple grows the rightmost part that can still grow (the parts
  // after it then giving back one) and starts everything after it afresh.
  std::int32_t suffix = parts_[count - 1];
  // For total 4, count 3, minimum 1: (1, 1, 2), (1, 2, 1), (2, 1, 1), after which no part can
  // grow.
  for (std::int32_t i = count - 2; i >= 0; --i) {
    const std::int32_t after = count - 1 - i;
    if (suffix - 1 >= after * minimum_) {
      ++parts_[i];
      for (std::int32_t j = i + 1; j < count - 1; ++j) parts_[j] = minimum_;
      parts_[count - 1] = suffix - 1 - (after - 1) * minimum_;
      return true;
    }
    suffix += parts_[i];
  }
  done_ = true;
  return false;
}

}  // namespace ng
