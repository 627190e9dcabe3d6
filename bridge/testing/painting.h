#pragma once
// What the library's painting handles hold, for tests: fonts and glyph runs.

#include <cstdint>
#include <utility>
#include <vector>

#include "bridge/testing/toolkit.h"
#include "bridge/varnel.h"

namespace varnel_testing {

FontInfo fontOf(_QtFont* font);

std::vector<uint32_t> glyphIndexes(_QtGlyphRun* run);
std::vector<std::pair<double, double>> glyphPositions(_QtGlyphRun* run);
bool isStruckOut(_QtGlyphRun* run);

}  // namespace varnel_testing
