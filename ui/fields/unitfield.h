#pragma once
// Stored units: documents and option records keep a unit as a unit-only
// quantity expression, the number "1.0" with the unit's parts ("$1.0$km,1,1").

#include "ng/units/unit.h"
#include "ui/expr/expr.h"

namespace ui {

// The unit-only quantity of the unit, its parts in the engine's display
// order; the empty unit gives "$1.0".
ExprP StoreUnit(const ng::UnitMap& unit);

}  // namespace ui
