#pragma once
// The display style as the typesetter reads it: the font palette and the
// colour palette of the user's settings, and the document's choices that
// change how results look. The application shell fills it (and adds its own
// fields); the typesetter only reads it.

#include <optional>
#include <string>

#include "ui/typeset/colorpalette.h"
#include "ui/typeset/fontpalette.h"
#include "util/hash_set.h"
#include "util/pair.h"

namespace ui {

struct Style {
  ui::FontPalette FontPalette;
  ui::ColorPalette ColorPalette;
  // The {base name, subscript name} pairs of the two-part symbols of the
  // enabled physical constants, whose subscripts are drawn upright.
  util::Set<util::Pair<std::string, std::string>> ConstDoubleSymbols;
  // The automatic second-level brackets drawn as braces and the other way
  // round (the "japanese" bracket order).
  bool SwapEnclosureBracketBrace = false;
  // Significant digits of shown results, when the document sets 2 to 33.
  std::optional<int> NumDigits;
};

}  // namespace ui
