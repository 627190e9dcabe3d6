#pragma once
// Exact glyph placement for the typesetter: raw fonts read from font-file
// bytes at a pixel size, without hinting, and glyph runs of a text in one
// of them, each glyph at the sum of the advances before it.

#include <string_view>

#include "bridge/varnel.h"
#include "qt/pkg.h"
#include "qt/rect.h"

namespace qt {

struct RawFont {
  _QtRawFont* ref = nullptr;
};

// The bytes go to the bridge uncopied: they must outlive the font and every
// run made from it (the embedded fonts live for the whole run). The font is
// deleted with the scope.
RawFont CreateRawFont(std::string_view bytes, double pixelSize, const Pkg& pkg);

struct GlyphRun {
  _QtGlyphRun* ref = nullptr;

  // The union of the glyphs' boxes, relative to the run's origin on the
  // baseline; all zero for an empty run.
  Rect BoundingRect() const;
  // A struck-out run is drawn with a line across its box (Painter).
  void SetStrikeOut(bool on) const;
};

// Deleted with the scope.
GlyphRun CreateGlyphRun(std::string_view text, RawFont font, const Pkg& pkg);

}  // namespace qt
