#pragma once
// Codes of the built-in symbols (negative symbol codes).

#include <cstdint>

namespace ng {

inline constexpr std::int32_t kSymE = -2;
inline constexpr std::int32_t kSymI = -4;
inline constexpr std::int32_t kSymPi = -6;
// A marker the simplifier puts in place of a subexpression it works around.
inline constexpr std::int32_t kSymMarker = -12;
// The small quantities of limits: two-sided, from above, from below; and an
// auxiliary complex symbol.
inline constexpr std::int32_t kSymAuxReal = -50;
inline constexpr std::int32_t kSymAuxPositive = -51;
inline constexpr std::int32_t kSymAuxNegative = -52;
inline constexpr std::int32_t kSymAuxComplex = -53;
// The variable placeholder, and the first of the ten pattern symbols a to j
// (-110 to -119) of the simplifier's pattern texts.
inline constexpr std::int32_t kSymPlaceholder = -100;
inline constexpr std::int32_t kSymPatternA = -110;

}  // namespace ng
