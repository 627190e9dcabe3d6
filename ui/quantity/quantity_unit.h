#pragma once
// Unit-only quantity expressions: a quantity whose number text is exactly
// "1.0" stands for its unit parts. Documents store every unit and dimension so.

#include <utility>
#include <vector>

#include "ui/expr/expr.h"
#include "ui/expr/expr_quantity.h"

namespace ui {

// The unit parts in their stored order, and true, for a unit-only quantity;
// false for anything else, an absent expression included. Stored data is read
// with this one.
std::pair<std::vector<unitPartQ>, bool> decodeUnitFromQtyExpr2(const ExprP& e);
// The same for an expression that must be unit-only ("invalid argument").
std::vector<unitPartQ> decodeUnitFromQtyExpr(const ExprP& e);

// Whether the node is a quantity with a unit part that names no named unit.
bool hasBadKey(const ExprP& node);

}  // namespace ui
