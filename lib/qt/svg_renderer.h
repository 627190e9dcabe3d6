#pragma once
// Parsed SVG documents (the typesetter's stretchable glyphs), drawn with
// Painter::DrawSvgGlyph.

#include <string_view>

#include "bridge/varnel.h"
#include "qt/extent.h"
#include "qt/pkg.h"

namespace qt {

struct SvgRenderer {
  _QtSvgRenderer* ref = nullptr;

  // The document's own size in whole units: its width and height, or its
  // view box's without them.
  Extent DefaultSize() const;
};

// Parses the bytes, which the bridge reads only during the call; bytes that
// are no document give a renderer that draws nothing. Deleted with the
// scope.
SvgRenderer CreateSvgRenderer(std::string_view bytes, const Pkg& pkg);

}  // namespace qt
