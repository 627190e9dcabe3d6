#pragma once
// Placing the cursors with the mouse: the node under a point, the edge
// nearest to it, and the lifting of the two ends of a drag onto siblings so
// that a selection between them exists. Pure routines over the node map of
// the layout on screen.

#include "ui/expr/cursor.h"
#include "ui/typeset/expr_nodemap.h"

namespace ui {

// The cursor for a point: the deepest node under it by box distance, then
// the node of that path with the nearest edge. wholeTerms (Ctrl+Shift) keeps
// only whole terms of sums on the path; outermost (Shift alone) prefers the
// outer nodes.
Cursor placeCursor(double x, double y, bool wholeTerms, bool outermost, const ExprP& root,
                   const NodeMap& map);

// pos for the current point, anchor for the press point, lifted onto
// siblings; false when both stay as they were (selection is left for the
// caller to derive).
bool placeCursors(Cursors& c, double x, double y, double pressX, double pressY, bool ctrl,
                  bool shift, const ExprP& root, const NodeMap& map);

// Brings the two ends onto one node or onto siblings: an end on an ancestor
// of the other takes both onto itself (the whole node selected); otherwise
// each goes up to its ancestor among the children of the nearest common
// parent, at the edge its old x is nearer.
void liftCursors(Cursor& pos, Cursor& anchor, const NodeMap& map);

}  // namespace ui
