/*
 * Keeps line records attached across edits by replacing the caller's map, never altering the
 * former one.
 */
#include "ui/expr/expr_data.h"

#include <utility>

namespace ui {

const DataMap& EmptyDataMap() {
  static const DataMap empty{ctn::PointerCompare};
  return empty;
}

void updateDataMap(const ExprP& old, const ExprP& neu, DataMap& dataMap) {
  if (neu->type == ExprType::Sheet) return;
  const ExprDataP* record = dataMap.Lookup(old);
  if (!record) return;
  ExprDataP kept = *record;
  // Deleting first keeps the entry when old and neu are the same node; the reverse order would
  // lose it.
  dataMap = dataMap.Deleted(old).Inserted(neu, std::move(kept));
}

void setUnit(const ExprP& node, const ng::UnitMap& unit, DataMap& dataMap) {
  ExprData data;
  if (const ExprDataP* present = dataMap.Lookup(node)) data = **present;
  data.Unit = unit;
  dataMap = dataMap.Inserted(node, std::make_shared<const ExprData>(std::move(data)));
}

}  // namespace ui
