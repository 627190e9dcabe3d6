#pragma once
// A rectangle in painter pixels. Measured rectangles of texts and glyph runs
// are relative to the start of the baseline, so y is negative above it.

namespace qt {

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace qt
