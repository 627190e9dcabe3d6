#pragma once
// Compositions of a total into a fixed number of ordered parts, each at
// least a minimum: the exponent tuples of the terms of a power of a series.
// They are handed out in ascending lexicographic order, from
// (min, ..., min, total - (count - 1) * min) to the reverse.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace ng {

// Hands every composition to the consumer, which ends the walk by returning
// false. A negative total or minimum or a count below 1 is a programming
// error ("invalid argument"), and so ("invalid arguments") is a total below
// count * minimum.
void splitPower1(std::int32_t total, std::int32_t count, std::int32_t minimum,
                 const std::function<bool(std::span<const std::int32_t>)>& consumer);

// The same walk as an iterator: Next() moves to the next composition (the
// first on its first call) and says whether there is one; Parts() is it.
class splitPower {
 public:
  splitPower(std::int32_t total, std::int32_t count, std::int32_t minimum);

  bool Next();
  std::span<const std::int32_t> Parts() const { return parts_; }

 private:
  std::int32_t total_;
  std::int32_t minimum_;
  bool started_ = false;
  bool done_ = false;
  std::vector<std::int32_t> parts_;
};

}  // namespace ng
