/*
 * Encodes a unit as a unit-only quantity behind the fixed number "1.0".
 */
#include "ui/fields/unitfield.h"

#include "ui/compile/compile_quantity.h"
#include "ui/expr/expr_quantity.h"

namespace ui {

ExprP StoreUnit(const ng::UnitMap& unit) {
  return Expr0(ExprType::Quantity, encodeQuantity("1.0", decompileUnit(unit)));
}

}  // namespace ui
