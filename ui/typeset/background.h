#pragma once
// Backgrounds of editor-like widgets from the style's colour palette, and
// the fading mask of quantity fields whose content does not fit. A colour
// the palette lacks is skipped.

#include "qt/painter.h"
#include "ui/typeset/style.h"

namespace ui {

// Fills (0, 0, width, height) with colour 1. Paint handlers call it first.
void drawBackground(const Style& style, qt::Painter painter, double width, double height);
void drawEditorBackground(const Style& style, qt::Painter painter, double width, double height);
// Colour 17, outlined in colour 18.
void drawImeBackground(const Style& style, qt::Painter painter, double width, double height);

// White at half opacity over the edge bands: 15 % of the width on the
// sides for a horizontal overflow, 20 % of the height at the top and bottom
// for a vertical one; where both, the top and bottom bands lie between the
// side bands, so nothing is covered twice.
void drawOverflowMask(bool horizontal, bool vertical, qt::Painter painter, double width,
                      double height);

}  // namespace ui
