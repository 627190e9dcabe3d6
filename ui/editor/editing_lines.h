#pragma once
// Worksheet line commands: a new blank line above or below the cursor's
// line, and moving the selected lines (or the cursor's line) up or down.
// Same contract as editing_delete.h, except that moving keeps the cursors.

#include <utility>

#include "ui/expr/cursor.h"
#include "ui/expr/expr_data.h"
#include "ui/typeset/expr_nodemap.h"

namespace ui {

bool newLine(bool below, ExprP& root, Cursors& c, DataMap& data, const NodeMap& map);
bool moveLines(bool up, ExprP& root, Cursors& c, DataMap& data, const NodeMap& map);
// (can move up, can move down), for the enabled state of the two actions.
std::pair<bool, bool> linesMovable(const ExprP& root, const Cursors& c, const NodeMap& map);

// The index of the cursor's line in the root sheet; -1 when everything is
// selected or the cursor is on no line of a sheet.
int findLineIndex1(const ExprP& root, const Cursors& c, const NodeMap& map);

}  // namespace ui
