#pragma once
// An active node under the mouse: a quantity, an exact or numeric result or
// a message link that a click acts on. Kind 0 is none; the drag snapshot
// records the one under the press, so that a drag begun on it places no
// cursor.

#include "ui/expr/expr_nodemap.h"

namespace ui {

inline constexpr int kClickNone = 0;
inline constexpr int kClickQuantity = 1;
inline constexpr int kClickExactResult = 2;
inline constexpr int kClickNumericResult = 3;
inline constexpr int kClickMessageLink = 4;

struct clickOp {
  int kind = kClickNone;
  // The node with its position.
  NodeGeometry node;
};

}  // namespace ui
