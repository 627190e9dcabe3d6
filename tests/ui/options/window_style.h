#pragma once
// The display style the variable windows lay their lists out with: math
// size 20 over the installed Japanese interface font, default colours.

#include "qt/font.h"
#include "qt/pkg.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/fontpalette.h"
#include "ui/typeset/style.h"

namespace ui::testing {

inline Style windowStyle(const qt::Pkg& pkg) {
  Style style;
  style.FontPalette = LoadFontPalette(20, 1, qt::Font{"IPAGothic", 15, 0, 400}, pkg);
  style.ColorPalette = DefaultColorPalette();
  return style;
}

}  // namespace ui::testing
