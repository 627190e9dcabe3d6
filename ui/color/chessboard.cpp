#include "ui/color/chessboard.h"

#include <cmath>

namespace ui {

namespace {

// Any more squares than this could not be seen apart; it bounds the loops.
constexpr double kLargestSide = 1e6;

}  // namespace

double chessBoardSide(double height) {
  if (!(height > 0) || height > kLargestSide) return 0;
  return height / std::ceil(height / 10);
}

void drawChessBoard(const qt::Painter& painter, double width, double height) {
  const double s = chessBoardSide(height);
  if (s <= 0 || !(width > 0) || width > kLargestSide) return;
  constexpr util::ColorRGB dark{128, 128, 128, 0};
  constexpr util::ColorRGB light{192, 192, 192, 0};
  // Rows are counted, not summed up to the height, so that rounding never
  // adds a sliver of a row.
  const int rows = static_cast<int>(std::ceil(height / 10));
  for (int col = 0; col * s < width; ++col) {
    for (int row = 0; row < rows; ++row) {
      painter.Fill(col * s, row * s, s, s, (col + row) % 2 == 0 ? dark : light);
    }
  }
}

}  // namespace ui
