#pragma once
// Sizes in the program's doubles: of widgets, of SVG documents.

namespace qt {

// A width and a height.
struct Extent {
  double width = 0;
  double height = 0;
  friend bool operator==(const Extent&, const Extent&) = default;
};

}  // namespace qt
