/*
 * Builds the palette of one base size and answers size steps, font lookups and ink measurements
 * from it. LoadFontPalette makes every font and glyph in the caller's scope, then gives the
 * palette a new generation and an empty ink cache. Lookups choose by name, then by size, and
 * measurements go through the cache. The numeric values of FontName and FontSize serve as indexes
 * and cache keys, so their order matters here.
 */
#include "ui/typeset/fontpalette.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "qt/text_services.h"
#include "ui/typeset/embedded_fonts.h"
#include "util/panic.h"

namespace ui {

FontSize SmallerFontSize(FontSize size) {
  switch (size) {
    case FontSize::M:
      return FontSize::S;
    case FontSize::L:
      return FontSize::M;
    case FontSize::S:
    case FontSize::XS:
      return FontSize::XS;
  }
  util::Panic("");
}

// Not the inverse of SmallerFontSize at the ends: XS stays XS on the way down but comes back as S.
FontSize BiggerFontSize(FontSize size) {
  switch (size) {
    case FontSize::M:
    case FontSize::L:
      return FontSize::L;
    case FontSize::S:
      return FontSize::M;
    case FontSize::XS:
      return FontSize::S;
  }
  util::Panic("");
}

qt::RawFont Font::Sized(FontSize size) const {
  switch (size) {
    case FontSize::M:
      return M;
    case FontSize::L:
      return L;
    case FontSize::S:
      return S;
    case FontSize::XS:
      return XS;
  }
  util::Panic("");
}

qt::RawFont FontPalette::Font(FontName name, FontSize size) const {
  switch (name) {
    case FontName::Numeric:
      return Numeric.Sized(size);
    case FontName::Symbolic:
      return Symbolic.Sized(size);
    case FontName::SymbolicBold:
      return SymbolicBold.Sized(size);
    case FontName::SymbolicItalic:
      return SymbolicItalic.Sized(size);
    case FontName::SymbolicBoldItalic:
      return SymbolicBoldItalic.Sized(size);
  }
  util::Panic("");
}

qt::Rect FontPalette::InkRect(FontName name, FontSize size, std::string_view text) const {
  // Four sizes per name make the key unique: SymbolicItalic at S gives 3 * 4 + 2 = 14. A fifth
  // size would need a larger factor.
  const int key = static_cast<int>(name) * 4 + static_cast<int>(size);
  return Ink->Glyphs(key, Font(name, size), text);
}

qt::Rect FontPalette::NativeRect(const qt::Font& font, std::string_view text) const {
  return Ink->Native(font, text);
}

namespace {

// Indexed by the value of FontSize, so the order must match the enum.
constexpr double kFactors[] = {1, 1.3, 0.7, 0.5};  // M, L, S, XS

// Half away from zero, as every size of the palette.
int roundPoints(double v) {
  return static_cast<int>(std::lround(v));
}

// The results fill Font's members in their declared order M, L, S, XS; a size of 20 gives 20, 26,
// 14 and 10.
ui::Font loadFont(EmbeddedFont which, double size, const qt::Pkg& pkg) {
  const std::string_view bytes = EmbeddedFontBytes(which);
  return ui::Font{qt::CreateRawFont(bytes, kFactors[0] * size, pkg),
                  qt::CreateRawFont(bytes, kFactors[1] * size, pkg),
                  qt::CreateRawFont(bytes, kFactors[2] * size, pkg),
                  qt::CreateRawFont(bytes, kFactors[3] * size, pkg)};
}

qt::SvgRenderer loadGlyph(ExtensionGlyph which, const qt::Pkg& pkg) {
  return qt::CreateSvgRenderer(ExtensionGlyphSvg(which), pkg);
}

// Incremented before use, so the first loaded palette gets 1 and the 0 of a default-constructed
// one matches none.
std::atomic<std::uint64_t> lastGeneration{0};

}  // namespace

qt::Font FontPalette::MsgFont(FontSize size) const {
  // A negative value becomes huge as an unsigned number, so the one comparison below catches both
  // ends.
  const auto i = static_cast<std::size_t>(size);
  if (i >= std::size(kFactors)) return MsgBase;
  qt::Font f = MsgBase;
  // A base of 13 gives 17 at L (16.9), 9 at S (9.1) and 7 at XS (6.5).
  f.Size = roundPoints(MsgBase.Size * kFactors[i]);
  return f;
}

FontPalette LoadFontPalette(double size, double spacing, const std::optional<qt::Font>& msgFont,
                            const qt::Pkg& pkg) {
  FontPalette p;
  p.Size = size;
  p.Spacing = spacing;
  // A given message font is taken as it is; only the default one follows the math size.
  p.MsgBase = msgFont
                  ? *msgFont
                  : qt::Font{qt::DefaultFont().Family, roundPoints(0.85 * qt::AdjustFontSize(size)),
                             qt::NormalS(), qt::NormalW()};
  // In quarter pixels: 1 below a size of 27, 1.25 from 27, 1.5 from 33, ...
  p.LineWidth = std::max(1.0, 0.25 * std::round(size / 24 * 4));
  p.Numeric = loadFont(EmbeddedFont::Numeric, size, pkg);
  p.Symbolic = loadFont(EmbeddedFont::Symbolic, size, pkg);
  p.SymbolicBold = loadFont(EmbeddedFont::SymbolicBold, size, pkg);
  p.SymbolicItalic = loadFont(EmbeddedFont::SymbolicItalic, size, pkg);
  p.SymbolicBoldItalic = loadFont(EmbeddedFont::SymbolicBoldItalic, size, pkg);
  // In the declared order of the struct's members: all seven have one type, so a swapped pair
  // would still compile.
  p.SymbolicExtensionGlyphs = {
      loadGlyph(ExtensionGlyph::Radical, pkg),    loadGlyph(ExtensionGlyph::Brace_L, pkg),
      loadGlyph(ExtensionGlyph::Brace_R, pkg),    loadGlyph(ExtensionGlyph::Paren_L, pkg),
      loadGlyph(ExtensionGlyph::Paren_R, pkg),    loadGlyph(ExtensionGlyph::Paren_Big_L, pkg),
      loadGlyph(ExtensionGlyph::Paren_Big_R, pkg)};
  p.Generation = ++lastGeneration;
  // The cache keys hold the name and size step but not the base size, so palettes loaded
  // separately must not share a cache.
  p.Ink = std::make_shared<InkCache>(ToolkitInkMeasurer());
  return p;
}

}  // namespace ui
