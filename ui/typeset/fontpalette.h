#pragma once
// The fonts of typeset mathematics for one base size: five embedded fonts at
// four sizes each, the seven stretchable SVG shapes, the message font, the
// gap unit and the rule width. A palette is made whenever the user's
// settings change and lives as long as its scope; layout recognises it by
// its generation number (never by address: a freed palette's address comes
// back).

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "qt/font.h"
#include "qt/glyph_run.h"
#include "qt/pkg.h"
#include "qt/svg_renderer.h"
#include "ui/typeset/fontlookup.h"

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

// M → S, L → M, S → XS, XS → XS; another value stops the program.
FontSize SmallerFontSize(FontSize size);
// M → L, L → L, S → M, XS → S; another value stops the program.
FontSize BiggerFontSize(FontSize size);

// One embedded font at the four sizes.
struct Font {
  qt::RawFont M, L, S, XS;

  // Another size stops the program.
  qt::RawFont Sized(FontSize size) const;
};

struct SymbolicExtensionGlyphs {
  qt::SvgRenderer Radical, Brace_L, Brace_R, Paren_L, Paren_R, Paren_Big_L, Paren_Big_R;
};

struct FontPalette {
  double Size = 0;       // pixels: the medium size of the math fonts
  double Spacing = 0;    // the gap unit: a node's gap is Spacing × its spacing
  double LineWidth = 0;  // of rules, drawn brackets and radicals, highlight marks
  qt::Font MsgBase;      // the message font at medium size
  ui::Font Numeric, Symbolic, SymbolicBold, SymbolicItalic, SymbolicBoldItalic;
  ui::SymbolicExtensionGlyphs SymbolicExtensionGlyphs;
  // Unique among the palettes of the run, from 1.
  std::uint64_t Generation = 0;
  // The ink rectangles measured with this palette, shared by its copies.
  std::shared_ptr<InkCache> Ink;

  // Another name or size stops the program.
  qt::RawFont Font(FontName name, FontSize size) const;
  // The ink rectangle of the text in that font, measured once.
  qt::Rect InkRect(FontName name, FontSize size, std::string_view text) const;
  // The toolkit's rectangle of the text in the native font, measured once.
  qt::Rect NativeRect(const qt::Font& font, std::string_view text) const;
  // MsgBase at the size's factor, the points rounded half away from zero;
  // unchanged for a value that is no size.
  qt::Font MsgFont(FontSize size) const;
};

// Raw fonts (without hinting) and SVG renderers are made in the scope.
// Without a message font: the toolkit's default family at 85 % of the math
// size, in points for the screen.
FontPalette LoadFontPalette(double size, double spacing, const std::optional<qt::Font>& msgFont,
                            const qt::Pkg& pkg);

}  // namespace ui
