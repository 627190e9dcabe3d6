#pragma once
// The typesetter's fonts and stretchable glyphs, compiled into the program
// (resources/fonts/, resources/glyphs/, made by scripts/build-fonts). The
// bytes live for the whole run, as raw fonts need.

#include <string_view>

namespace ui {

enum class EmbeddedFont {
  Numeric,
  Symbolic,
  SymbolicBold,
  SymbolicItalic,
  SymbolicBoldItalic,
  InputPopup,  // the typed text of the input popup; not in the palette
};

// The OpenType file.
std::string_view EmbeddedFontBytes(EmbeddedFont font);

enum class ExtensionGlyph {
  Radical,
  Brace_L,
  Brace_R,
  Paren_L,
  Paren_R,
  Paren_Big_L,
  Paren_Big_R,
};

// The SVG document: one path filled with the current colour, no width or
// height, so its default size is its view box.
std::string_view ExtensionGlyphSvg(ExtensionGlyph glyph);

}  // namespace ui
