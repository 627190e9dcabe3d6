#pragma once
// Version numbers: major × 10000 + minor × 100 + patch, shown as
// "major.minor-patch" (10010 is "1.0-10").

#include <compare>
#include <cstdint>
#include <string>
#include <tuple>

namespace util {

struct Ver32 {
  std::uint32_t v = 0;

  // (major, minor, patch); a major above 999 reads as 999.
  std::tuple<std::uint32_t, std::uint32_t, std::uint32_t> Unpack() const;
  std::string String() const;

  friend constexpr auto operator<=>(Ver32, Ver32) = default;
};

// Stops with "assertion failed" unless 0 <= major < 1000, 0 <= minor < 100
// and 0 <= patch < 100.
Ver32 Ver(int major, int minor, int patch);

}  // namespace util
