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

}  // namespace varnel_testing
