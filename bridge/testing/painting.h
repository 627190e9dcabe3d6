#pragma once
// What the library's painting handles hold, for tests: fonts and glyph runs.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bridge/testing/toolkit.h"
#include "bridge/varnel.h"

namespace varnel_testing {

FontInfo fontOf(_QtFont* font);

std::vector<uint32_t> glyphIndexes(_QtGlyphRun* run);
std::vector<std::pair<double, double>> glyphPositions(_QtGlyphRun* run);
bool isStruckOut(_QtGlyphRun* run);

// The raw font's pixel size; 0 for a font that did not load.
double rawFontPixelSize(_QtRawFont* font);
// The font's family name as its file states it.
std::string rawFontFamily(_QtRawFont* font);

// The polyline as the toolkit strokes it in one piece, with the painter's
// pen: what the library's own polyline must look like.
void strokeWholePolyline(_QtPainter* painter, const double* points, int count);

// A surface of the kind a widget paints on (the backing store's image in
// the screen's opaque format, filled white), for measuring painting as a
// view does it; the library's images hold straight alpha for export and
// blend slower.
_QtPaintDevice* createViewSurface(int width, int height);
void deleteViewSurface(_QtPaintDevice* surface);

}  // namespace varnel_testing
