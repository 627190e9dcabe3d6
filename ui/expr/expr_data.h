#pragma once
// The data map of a worksheet: what the editor attaches to each line's root
// node, by identity. The map is persistent: every update gives a new map and
// the old one stays valid (undo frames keep theirs), and records are never
// changed in place. Its keys hold their nodes, so an address is never reused
// while its entry exists. GUI thread only.

#include <memory>
#include <optional>

#include "ctn/map.h"
#include "ctn/ordering.h"
#include "ng/units/unit.h"
#include "ui/expr/expr.h"

namespace ui {

struct ExprData {
  // The unit the line's result is shown in; absent when none was chosen.
  std::optional<ng::UnitMap> Unit;
};

using ExprDataP = std::shared_ptr<const ExprData>;
// Ordered by address: the order means nothing beyond being stable in a run.
using DataMap = ctn::Map<ExprP, ExprDataP, ctn::PointerCompareT>;

// The start value of every document's data map.
const DataMap& EmptyDataMap();

// Moves old's entry to neu (a path-copying edit replaced the line's root);
// nothing happens when neu is a sheet or old has no entry.
void updateDataMap(const ExprP& old, const ExprP& neu, DataMap& dataMap);

// Records the display unit of a line in a new record, keeping the rest of
// the line's present record.
void setUnit(const ExprP& node, const ng::UnitMap& unit, DataMap& dataMap);

}  // namespace ui
