#pragma once
// Codes of the built-in symbols (negative symbol codes).

#include <cstdint>

namespace ng {

inline constexpr std::int32_t kSymE = -2;
inline constexpr std::int32_t kSymI = -4;
inline constexpr std::int32_t kSymPi = -6;

}  // namespace ng
