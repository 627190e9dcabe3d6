#pragma once
// The numeric values of the built-in constant symbols e, i and pi, read by
// numeric evaluation for a built-in symbol that has no binding of its own.

#include <cstdint>
#include <unordered_map>

#include "df/complex.h"

namespace ng {

// Three entries: pi the stored 34-digit constant, e the decimal exponential
// of 1, i the value 0 + 1i. Made on first use, read-only afterwards.
const std::unordered_map<std::int32_t, df::Complex>& ConstantSymbolValues();

}  // namespace ng
