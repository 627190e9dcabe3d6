#pragma once
// Margins around a display node: those of a pad node, and those a view keeps
// around its content.

namespace ui {

// In pixels.
struct Pad {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  friend bool operator==(const Pad&, const Pad&) = default;
};

}  // namespace ui
