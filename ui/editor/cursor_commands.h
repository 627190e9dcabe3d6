#pragma once
// The cursor operations of an editor on its cursors State: each works on a
// copy, derives the selection again and commits the copy in one transaction
// only when the routine changed it. None of them touches the tree or the
// undo stacks.

#include "qt/state.h"
#include "ui/expr/cursor.h"
#include "ui/typeset/expr_nodemap.h"

namespace ui {

// The arrow keys (direction as in cursor_move.h).
void MoveCursors(int direction, bool ctrl, bool shift, const qt::State<Cursors>& cursors,
                 const NodeMap& map);
// Tab (forward) and Backtab.
void GotoNextBlank(bool forward, const qt::State<Cursors>& cursors, const NodeMap& map);
// A press (current point equal to the press point) or a drag, in content
// coordinates.
void PlaceCursors(double x, double y, double pressX, double pressY, bool ctrl, bool shift,
                  const qt::State<Cursors>& cursors, const ExprP& root, const NodeMap& map);
// Everything selected.
void SelectAll(const ExprP& root, const NodeMap& map, const qt::State<Cursors>& cursors);

}  // namespace ui
