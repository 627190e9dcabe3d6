#pragma once
// The worksheet between the document record and the editor: stored lines
// become one editor tree (the line itself, or a sheet of lines) and a data
// map holding each line's display unit, and back.

#include <utility>
#include <vector>

#include "ui/document/data.h"
#include "ui/expr/expr_data.h"

namespace ui {

// No lines give a blank root, one line its own expression as the root, more
// a sheet. A line that is itself a sheet (possible only in a crafted file)
// has its lines spliced in place, its unit dropped.
std::pair<ExprP, DataMap> LoadLines(const std::vector<Line>& lines);

// The lines of the root (its children when it is a sheet), each with the
// stored form of its display unit when it has one.
std::vector<Line> StoreLines(const ExprP& root, const DataMap& dataMap);

}  // namespace ui
