#pragma once
// The caret of an editor: a position on one edge of one node of the edited
// tree (there is no text buffer), the fixed end of a selection, and the
// selection derived from the two. A value, replaced whole; each editor keeps
// its Cursors in one State.

#include <vector>

#include "ui/expr/expr.h"

namespace ui {

// One edge of a node: false the left edge, true the right edge. A cursor on
// a blank stands for the blank itself, where input goes.
using cursorType = bool;

struct Cursor {
  cursorType type = false;
  // Held, so that cursors kept in undo frames never dangle.
  ExprP expr;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

// Empty when indexes is empty (parent and selected are then null).
// Otherwise indexes are ascending child indexes of parent; a null parent
// with one index is the whole root. selected is the one whole node selected,
// when the selection is exactly that.
struct Selection {
  ExprP parent;
  std::vector<int> indexes;
  ExprP selected;
  friend bool operator==(const Selection&, const Selection&) = default;
};

// pos is the moving end (the caret), anchor the fixed end.
struct Cursors {
  Cursor pos;
  Cursor anchor;
  Selection selection;
  friend bool operator==(const Cursors&, const Cursors&) = default;
};

// Both ends on one position, nothing selected: where every edit leaves the
// caret.
inline Cursors CollapsedCursors(Cursor c) {
  return Cursors{c, c, {}};
}

}  // namespace ui
