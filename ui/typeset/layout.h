#pragma once
// The layout of display nodes: for every node its width, height and
// baseline, for every child its place relative to its parent's top-left
// corner, and for glyph and native-text nodes the font and the drawing
// offset. Measurements come from the ink boxes of glyph runs of the embedded
// fonts (never from ascent and descent) and, for native text, from the
// toolkit's text metrics, through the palette's cache.
//
// A subtree laid out before with the same palette (by generation) and size is
// not laid out again, so an unchanged worksheet line costs nothing. GUI
// thread only; a node sits in one laid-out tree at a time.

#include <string_view>
#include <utility>

#include "qt/font.h"
#include "ui/typeset/fontpalette.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

// The caller sets the root's fontSize (usually M) and passes the palette of
// the style in force.
void Layout(Node& node, const FontPalette& palette);

// The height of the mathematical axis above the baseline: the middle of the
// "+" of the symbolic font at that size.
double plusHalfHeight(const FontPalette& palette, FontSize size);

// The drawing offset and the width of a native text whose measured width is
// w, corrected for the toolkit's text layout (NativeTextLayoutWorkaroundType).
std::pair<double, double> nativeTextSpacingWidth(const FontPalette& palette, double w,
                                                 std::string_view text, const qt::Font& font);

}  // namespace ui
