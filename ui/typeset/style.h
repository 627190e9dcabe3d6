#pragma once
// The display style as the typesetter reads it: the font palette and the
// colour palette of the user's settings, and the document's choices that
// change how results look. The application shell fills it (and adds its own
// fields); the typesetter only reads it.

#include <optional>
#include <string>

#include "qt/glyph_run.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/fontpalette.h"
#include "ui/typeset/pad.h"
#include "util/hash_set.h"
#include "util/pair.h"

namespace ui {

struct Style {
  ui::FontPalette FontPalette;
  ui::ColorPalette ColorPalette;
  // The margins around the content of self-scrolling views: editors and the
  // worksheet (room below the last line), and fields and read-only views.
  ui::Pad Pad{35, 25, 35, 125};
  ui::Pad FieldPad{35, 25, 35, 25};
  // The thickness of the painted scroll bars.
  double GripSize = 15;
  // The gap between a node and a menu opened beside it.
  double ContextMenuSpacing = 5;
  // The gap between the stacked result nodes of one answer, and between
  // the lines of a worksheet, in units of the palette's spacing.
  double RespSpacing = 16;
  double LineSpacing = 24;
  // The {base name, subscript name} pairs of the two-part symbols of the
  // enabled physical constants, whose subscripts are drawn upright.
  util::Set<util::Pair<std::string, std::string>> ConstDoubleSymbols;
  // The automatic second-level brackets drawn as braces and the other way
  // round (the "japanese" bracket order).
  bool SwapEnclosureBracketBrace = false;
  // The input popup: the raw font of its typed text (the embedded input font
  // at the user's input size; the shell makes it), its margins, the factor
  // of its gaps and its least size.
  qt::RawFont ImeInputFont;
  double ImePadX = 10;
  double ImePadY = 10;
  double ImeSpacingFactor = 1;
  double ImeMinWidth = 400;
  double ImeMinHeight = 270;
  // Significant digits of shown results, when the document sets 2 to 33.
  std::optional<int> NumDigits;
};

}  // namespace ui
