#pragma once
// The 19 physical constants, each a complex decimal value with a unit, made
// once at start-up (on first use) and read by any thread without locks. The
// evaluation service registers the enabled ones as quantity symbols of each
// new evaluator, in ascending key order.

#include <cstdint>

#include "ng/units/unit.h"

namespace ng {

// The number 1 to 19 of a physical constant.
using ConstKey = std::int32_t;
inline constexpr ConstKey kConstKeyCount = 19;

// The constant's value and unit; a key outside 1 to 19 is a programming
// error (empty text).
const Quantity& Qty(ConstKey key);

}  // namespace ng
