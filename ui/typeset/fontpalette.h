#pragma once
// Which embedded font and which of the four size steps a glyph node is set
// in. The layout writes both into every node it measures.

#include <cstdint>

namespace ui {

enum class FontName : std::int8_t {
  Numeric = 0,
  Symbolic = 1,
  SymbolicBold = 2,
  SymbolicItalic = 3,
  SymbolicBoldItalic = 4,
};

// Relative to the palette's base size: M 1, L 1.3, S 0.7, XS 0.5.
enum class FontSize : std::int8_t {
  M = 0,
  L = 1,
  S = 2,
  XS = 3,
};

}  // namespace ui
