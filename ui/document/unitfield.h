#pragma once
// Stored units: documents and option records keep a unit as a unit-only
// quantity expression, the number "1.0" with the unit's parts ("$1.0$km,1,1").

#include "ng/units/unit.h"
#include "ui/expr/expr.h"

namespace ui {

// The unit-only quantity of the unit, its parts in the engine's display
// order; the empty unit gives "$1.0".
ExprP StoreUnit(const ng::UnitMap& unit);
// The unit of a stored unit. Never fails: an absent expression, one that is
// not unit-only ("$2.0$m,1,1", "$1$m,1,1"), an unknown unit name and a bad
// exponent all give the empty unit.
ng::UnitMap LoadUnit(const ExprP& stored);

}  // namespace ui
