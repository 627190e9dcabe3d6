#pragma once
// The checkerboard drawn under colours that may be transparent.

#include "qt/painter.h"

namespace ui {

// The squares' side for an area that high: height ÷ ⌈height ÷ 10⌉, at
// most 10 pixels and fitting the height exactly (a real, not whole
// pixels); 0 for an area without height.
double chessBoardSide(double height);

// Opaque grey squares of 128 and 192, alternating down each column and
// from column to column, the top-left one 128, over the area from (0, 0);
// nothing for an area without width or height.
void drawChessBoard(const qt::Painter& painter, double width, double height);

}  // namespace ui
