#pragma once
// The highlight map of a worksheet: the parts of its lines that errors name,
// gathered from the answers of its Elements. GUI thread only.

#include <optional>

#include "ctn/map.h"
#include "ctn/ordering.h"
#include "ui/eval/response.h"
#include "ui/typeset/highlight.h"

namespace ui {

// The kind of a part that an error names.
inline constexpr Highlight kHighlightError = 100;

// An Element's highlights: each part its error names, for an error that is
// not an incomplete line; none for every other answer.
std::optional<HighlightMap> responseHighlightMap(const ElementResponse& r);

using ElementHighlightMaps = ctn::Map<ElementP, HighlightMap, ctn::PointerCompareT>;

// One map of every Element's pairs, Elements in ascending key order, a
// later pair replacing an earlier one for the same part; empty when nothing
// is highlighted.
HighlightMap mergeHighlightMaps(const ElementHighlightMaps& m);

}  // namespace ui
