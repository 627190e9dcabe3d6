#pragma once
// The selection between two cursors, worked out from the geometry of the
// laid-out tree, and the selection predicates of the edit actions.

#include "ui/expr/cursor.h"
#include "ui/typeset/expr_nodemap.h"

namespace ui {

// The children of the cursors' common parent that lie between the two
// edges (a sheet: the lines between them), promoted to the parent when that
// covers all of a variadic parent or two or more children of another one.
// Cursors on nodes of different parents are a programming error (""); the
// cursor operations never leave them so.
Selection deriveSelection(const Cursor& pos, const Cursor& anchor, const NodeMap& map);

// The cursors that select everything: the whole sheet (pos after its last
// line, the anchor before its first) or the whole root.
Cursors SelectedCursors(const ExprP& root, const NodeMap& map);

// At least one index selected.
bool hasSelection(const Cursors& c);
// The whole root selected.
bool allSelected(const Cursors& c);
// False only for several matrix cells, which only a matrix of their shape
// may replace.
bool allowGenericInsertion(const Cursors& c);

}  // namespace ui
