/*
 * Packs three decimal fields into one integer and takes them apart again, so that comparing packed
 * values compares major first, then minor, then patch.
 */
#include "util/version.h"

#include <algorithm>

#include "util/numbers.h"

namespace util {

std::tuple<std::uint32_t, std::uint32_t, std::uint32_t> Ver32::Unpack() const {
  return {std::min<std::uint32_t>(v / 10000, 999), (v / 100) % 100, v % 100};
}

std::string Ver32::String() const {
  const auto [major, minor, patch] = Unpack();
  return std::to_string(major) + "." + std::to_string(minor) + "-" + std::to_string(patch);
}

Ver32 Ver(int major, int minor, int patch) {
  // Without these limits a field would carry into the next: 1.100-0 would pack to 20000, the same
  // as 2.0-0.
  AssertRange(major, 0, 1000);
  AssertRange(minor, 0, 100);
  AssertRange(patch, 0, 100);
  return Ver32{static_cast<std::uint32_t>(major * 10000 + minor * 100 + patch)};
}

}  // namespace util
