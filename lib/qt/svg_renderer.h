#pragma once
// Parsed SVG documents (the typesetter's stretchable glyphs), drawn with
// Painter::DrawSvgGlyph.

#include <string_view>

#include "bridge/varnel.h"
#include "qt/pkg.h"

namespace qt {

struct SvgRenderer {
  _QtSvgRenderer* ref = nullptr;
};

// Parses the bytes, which the bridge reads only during the call; bytes that
// are no document give a renderer that draws nothing. Deleted with the
// scope.
SvgRenderer CreateSvgRenderer(std::string_view bytes, const Pkg& pkg);

}  // namespace qt
