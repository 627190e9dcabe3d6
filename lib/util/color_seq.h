#pragma once
// The sequence that hands a distinct colour to each new curve of a graph
// window: 6 hues × 5 saturations, 30 pairs before it repeats.

#include <cstdint>

#include "util/color.h"

namespace util {

struct ColorSeq {
  int next = 0;         // index 0 to 29 of the next colour
  std::uint16_t l = 0;  // lightness per mille of every colour handed out

  // The next opaque colour of the sequence.
  Color Next();
};

// A sequence of lightness l starting at a random index, so that each window
// begins at a different place.
ColorSeq Colors(std::uint16_t l);

}  // namespace util
