#pragma once
// Putting an expression at the cursors: typed input, paste, the insertion
// actions (operators with blank operands, radicals, matrices, infinity) and
// the replacement of one node. Same contract as editing_delete.h: the
// copies of the edit frame change only on success, and then both cursors
// stand on one position with the selection cleared.

#include <string>
#include <vector>

#include "ui/editor/edit_result.h"
#include "ui/expr/cursor.h"
#include "ui/expr/expr_data.h"
#include "ui/typeset/expr_nodemap.h"

namespace ui {

// Where the cursor goes after an insertion: the right edge of what was
// placed (0), the first blank of E (1), E's blank when it has exactly one
// (2).
inline constexpr int kCursorAfterPlaced = 0;
inline constexpr int kCursorOnFirstBlank = 1;
inline constexpr int kCursorOnOnlyBlank = 2;

// Replaces the selection by E, or puts E at the cursor.
bool insertIntoCursorsRange(ExprP& root, Cursors& c, DataMap& data, const ExprP& e, int mode,
                            const NodeMap& map);

placedEdit exprReplaceSelection(const ExprP& parent, const std::vector<int>& indexes,
                                const ExprP& selected, const ExprP& e, const ExprP& root,
                                DataMap& data, const NodeMap& map);
// E at one edge of N: in place of a blank, beside N in a product otherwise.
placedEdit exprInsertAt(cursorType edge, const ExprP& n, const ExprP& e, const ExprP& root,
                        DataMap& data, const NodeMap& map);

// old replaced by neu, the cursor after it; a sheet is refused.
bool insertReplace(const ExprP& old, const ExprP& neu, ExprP& root, Cursors& c, DataMap& data,
                   const NodeMap& map);

// The insertion actions, each with the cursor on the first blank. An
// operator of fixed arity (by its operator word) with blank operands, the
// selection as the only operand or as the body of a big operator or
// derivative.
bool insertNonVaOperatorIntoCursorsRange(const std::string& name, ExprP& root, Cursors& c,
                                         DataMap& data, const NodeMap& map);
// order 2 a square root, 0 or less a blank index, else that number as the
// index; 1 is "invalid argument".
bool insertRadicalIntoCursorsRange(int order, ExprP& root, Cursors& c, DataMap& data,
                                   const NodeMap& map);
bool insertMatrixIntoCursorsRange(int rows, int columns, ExprP& root, Cursors& c, DataMap& data,
                                  const NodeMap& map);
bool insertInfinityIntoCursorsRange(ExprP& root, Cursors& c, DataMap& data, const NodeMap& map);

}  // namespace ui
