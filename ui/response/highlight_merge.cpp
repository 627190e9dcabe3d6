/*
 * Turns a complete error into a map from each named part to its highlight kind, and folds such
 * maps into one.
 */
#include "ui/response/highlight_merge.h"

namespace ui {

std::optional<HighlightMap> responseHighlightMap(const ElementResponse& r) {
  // An incomplete line gives no map, whereas an error naming no parts gives an empty one.
  if (r.Status != ResponseStatus::Error || !r.Error || (r.Error->Flags & kErrorIncomplete))
    return std::nullopt;
  HighlightMap map;
  for (const ExprP& e : r.Error->Highlight) map[e] = kHighlightError;
  return map;
}

HighlightMap mergeHighlightMaps(const ElementHighlightMaps& m) {
  HighlightMap merged;
  m.ForEach([&merged](const ElementP&, const HighlightMap& map) {
    for (const auto& [expr, kind] : map) merged[expr] = kind;
    return true;
  });
  return merged;
}

}  // namespace ui
