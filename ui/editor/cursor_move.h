#pragma once
// Keyboard movement of the cursors: the arrow keys (with Ctrl to stay among
// siblings, with Shift to extend the selection) and Tab among blanks. Pure
// routines over a Cursors copy and the node map of the layout on screen;
// each reports whether it changed the copy (cursor_commands.h commits).

#include <vector>

#include "ui/expr/cursor.h"
#include "ui/typeset/expr_nodemap.h"

namespace ui {

// The directions of movement.
inline constexpr int kMoveLeft = 0;
inline constexpr int kMoveRight = 1;
inline constexpr int kMoveUp = 2;
inline constexpr int kMoveDown = 3;

// The arrow keys: Shift moves pos alone among siblings; otherwise a
// selection collapses towards the key (Left, Right) or both ends move.
// selection is left as it was: the caller derives it again.
bool moveCursors(Cursors& c, int direction, bool ctrl, bool shift, const NodeMap& map);

// One step of one cursor; sameLevel keeps it among the node's siblings
// (no entering, no climbing). A blank is one point for horizontal moves.
// A direction outside 0 to 3 is a programming error ("").
bool moveCursor(Cursor& pos, int direction, bool sameLevel, const NodeMap& map);

// Whether slot i of p is stacked vertically with another of its slots.
bool insideVerticalStructure(int i, const ExprP& p, const NodeMap& map);

// A child with its index in its parent.
struct indexedExpr {
  int index = 0;
  ExprP expr;
};

// The candidate nearest to (px, py) by reference x and baseline. With a
// current node (index i in parent): only candidates strictly beyond it in
// the direction, and in a matrix only its column (Up, Down) or row (Left,
// Right). Ties go to the earliest; null when none is left.
ExprP findNearbyExpr(const std::vector<indexedExpr>& candidates, double px, double py,
                     const ExprP& current, int direction, const ExprP& parent, int i,
                     const NodeMap& map);

// Within a sheet, fraction or matrix, its child nearest to the point,
// going on inside a sole vertical child while a grandchild is strictly
// nearer; null for any other node.
ExprP findNearmostVerticalDescendentExpr(const ExprP& e, double px, double py,
                                         const NodeMap& map);

// Tab (forward) and Backtab: both cursors to the next or previous blank
// among the siblings of pos's node, wrapping around; an integral visits its
// integrand before its variable.
bool gotoNextBlank(Cursors& c, bool forward, const NodeMap& map);

}  // namespace ui
