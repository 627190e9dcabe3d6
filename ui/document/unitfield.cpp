/*
 * Turns units into unit-only quantity expressions and back; a refused decoding and a compile error
 * both end in the empty unit, so callers cannot tell failure from no unit.
 */
#include "ui/document/unitfield.h"

#include "ui/compile/compile_quantity.h"
#include "ui/expr/expr_quantity.h"
#include "ui/quantity/quantity_unit.h"

namespace ui {

ExprP StoreUnit(const ng::UnitMap& unit) {
  return Expr0(ExprType::Quantity, encodeQuantity("1.0", decompileUnit(unit)));
}

ng::UnitMap LoadUnit(const ExprP& stored) {
  const auto [parts, ok] = decodeUnitFromQtyExpr2(stored);
  if (!ok) return ng::EmptyUnit();
  quantityCompileError error;
  ng::UnitMap unit = compileUnit(parts, error);
  return error.failed() ? ng::EmptyUnit() : unit;
}

}  // namespace ui
