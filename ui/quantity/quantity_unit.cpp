/*
 * Decodes a quantity's content and hands its unit parts on only if the number text is "1.0"; the
 * panicking form relies on the same test.
 */
#include "ui/quantity/quantity_unit.h"

#include "ng/units/unit.h"
#include "util/panic.h"

namespace ui {

std::pair<std::vector<unitPartQ>, bool> decodeUnitFromQtyExpr2(const ExprP& e) {
  if (!e || e->type != ExprType::Quantity) return {{}, false};
  auto [number, parts] = decodeQuantity(e->content);
  // Compared as text, not by value: "1" or "1.00" is refused too.
  if (number != "1.0") return {{}, false};
  return {std::move(parts), true};
}

std::vector<unitPartQ> decodeUnitFromQtyExpr(const ExprP& e) {
  auto [parts, ok] = decodeUnitFromQtyExpr2(e);
  if (!ok) util::Panic("invalid argument");
  return std::move(parts);
}

bool hasBadKey(const ExprP& node) {
  if (!node || node->type != ExprType::Quantity) return false;
  for (const unitPartQ& p : decodeQuantity(node->content).second) {
    if (ng::NotExistNamedUnit(p.name)) return true;
  }
  return false;
}

}  // namespace ui
