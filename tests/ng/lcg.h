#pragma once
// A small deterministic generator for the random cases of property tests:
// the same cases on every platform and standard library.

#include <cstdint>

namespace ng::testing {

class Lcg {
 public:
  explicit Lcg(std::uint64_t seed) : s_(seed) {}
  int Below(int n) {
    s_ = s_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((s_ >> 33) % static_cast<std::uint64_t>(n));
  }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

 private:
  std::uint64_t s_;
};

}  // namespace ng::testing
