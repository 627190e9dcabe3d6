#pragma once
// What a tree edit gives back: the new root (null: nothing changed) and the
// node that receives the cursor, with the edge it goes to.

#include "ui/expr/cursor.h"
#include "ui/expr/expr.h"

namespace ui {

struct placedEdit {
  ExprP root;  // null when the edit does not apply
  cursorType edge = false;
  ExprP placed;
  explicit operator bool() const { return root != nullptr; }
};

}  // namespace ui
