#pragma once
// Units between the engine and the editor: an engine unit map written as the
// unit parts of quantity text.

#include <vector>

#include "ng/units/unit.h"
#include "ui/expr/expr_quantity.h"

namespace ui {

// The parts in the engine's display order (non-negative exponents first,
// dimensionless units first within each group, then by name), each with its
// exponent in decimal ("-2", "1"); an absent unit is "invalid argument".
std::vector<unitPartQ> decompileUnit(const ng::Unit& unit);

}  // namespace ui
