#pragma once
// Backspace, Delete and the deletion of a selection. Each routine works on
// the copies of the edit frame (root, cursors, data map) and the node map
// of the layout on screen; on success the root is replaced and both cursors
// stand on the placed node with the selection cleared, otherwise the copies
// are untouched.
//
// For a cursor on a node N, the inner edge is the one from which the
// deletion reaches into N (right for Backspace, left for Delete), the outer
// edge the other.

#include <vector>

#include "ui/editor/edit_result.h"
#include "ui/expr/cursor.h"
#include "ui/expr/expr_data.h"
#include "ui/typeset/expr_nodemap.h"

namespace ui {

// Outcomes of deleteCursorsRange.
inline constexpr int kDeleteEdited = 1;
inline constexpr int kDeleteMovedOnly = -1;
inline constexpr int kDeleteNothing = 0;

// The Backspace (backward) and Delete keys: the selection, or at the
// cursor; at the outer edge of a node in a list-like parent (or one whose
// edge it shares) the cursor only steps over it.
int deleteCursorsRange(ExprP& root, Cursors& c, bool backward, DataMap& data, const NodeMap& map);

bool deleteSelection(ExprP& root, Cursors& c, bool backward, DataMap& data, const NodeMap& map);

placedEdit exprDeleteSelection(const ExprP& parent, const std::vector<int>& indexes,
                               const ExprP& selected, bool backward, const ExprP& root,
                               DataMap& data, const NodeMap& map);
placedEdit exprDeleteSelection1(const ExprP& parent, const std::vector<int>& indexes,
                                const ExprP& selected, bool backward, const ExprP& root,
                                DataMap& data, const NodeMap& map);

// Deletion at one edge of one node, and the edge the cursor then takes.
placedEdit exprDeleteAt(cursorType edge, const ExprP& n, bool backward, const ExprP& root,
                        DataMap& data, const NodeMap& map);
// The same by the kind of the node's parent; its edge is not meaningful.
placedEdit exprDeleteAt1(cursorType edge, const ExprP& n, bool backward, const ExprP& root,
                         DataMap& data, const NodeMap& map);

}  // namespace ui
