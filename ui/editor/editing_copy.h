#pragma once
// The selection as an expression of its own, for copying and for seeding
// the input popup.

#include <vector>

#include "ui/expr/cursor.h"

namespace ui {

// Null without a selection; the root, a single child, the whole parent, or
// a new node of the parent's kind over the selected children (a matrix over
// the selected rectangle).
ExprP exprFromSelection(const ExprP& parent, const std::vector<int>& indexes,
                        const ExprP& selected, const ExprP& root);

// The same for the cursors' selection, except that several lines give null.
ExprP getSelectedExpr(const ExprP& root, const Cursors& c);

// The columns a rectangle of matrix cells spans, from its first and last
// index; 0 when the count does not fill whole rows of that width.
int selectedWidth(const ExprP& matrix, const std::vector<int>& indexes);

}  // namespace ui
