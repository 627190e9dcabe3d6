#pragma once
// The editor's cursors: a position at one edge of one node of the immutable
// editor tree, the moving end (pos) and the fixed end (anchor), and the
// selection derived from them by the geometry of the laid-out tree.

#include <vector>

#include "ui/expr/expr.h"

namespace ui {

// false: the left edge of the node, true: its right edge.
using cursorType = bool;

struct Cursor {
  cursorType type = false;
  ExprP expr;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

// Empty when indexes is (parent and selected are null then). Otherwise
// ascending child indexes of parent, parent null with one index selecting the
// whole root; selected is the node when exactly one whole node is selected.
struct Selection {
  ExprP parent;
  std::vector<int> indexes;
  ExprP selected;
  friend bool operator==(const Selection&, const Selection&) = default;
};

struct Cursors {
  Cursor pos;
  Cursor anchor;
  Selection selection;
  friend bool operator==(const Cursors&, const Cursors&) = default;
};

}  // namespace ui
