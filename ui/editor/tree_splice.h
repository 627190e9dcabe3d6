#pragma once
// Copies of a node with some of its children changed: the new nodes the
// tree edits put in place of old ones through editExpr.

#include <vector>

#include "ui/expr/expr.h"

namespace ui {

// p with child i replaced (null makes the slot absent).
ExprP withChild(const ExprP& p, int i, ExprP child);
// p with children first..last (inclusive) replaced by the items; an empty
// list removes them.
ExprP withRange(const ExprP& p, int first, int last, const std::vector<ExprP>& items);
// The children of e when it has the kind, else e alone: what a node of that
// kind takes in when e joins it.
std::vector<ExprP> itemsFor(ExprType kind, const ExprP& e);
// A node of the kind (no content) over the items.
ExprP nodeOf(ExprType kind, std::vector<ExprP> items);

// Sheets, sums, products and lists: the variadic kinds whose children are
// one flat run (a matrix is laid out in rows).
bool listKind(ExprType t);

}  // namespace ui
