#pragma once
// Known dimensions: the 71 dimensions the program can name, each with a
// Japanese description, a default unit and a short list of unit choices for
// conversion; and the simplification of the unit of a numeric result before
// it is shown. Built once, on first use, and only read afterwards, from any
// thread without locks.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ng/units/dimension.h"
#include "ng/units/unit.h"

namespace ng {

inline constexpr int kKnownDimensionCount = 71;

struct knownDimension {
  ng::Dimension dimension;
  std::string_view description;
  UnitMap defaultUnit;  // the first unit choice
  UnitFactor defaultUnitFactor;
  std::vector<std::pair<UnitMap, UnitFactor>> unitList;  // every choice in table order
};

// (description, dimension) of every row in table order.
std::vector<std::pair<std::string_view, Dimension>> KnownDimensions();
// The row's description, or ("", false) for a dimension outside the table.
std::pair<std::string_view, bool> DimensionName(const Dimension& d);
// The row's unit choices with their factors; empty outside the table.
std::vector<std::pair<UnitMap, UnitFactor>> DimensionUnitList(const Dimension& d);
// The row's default unit, or the base-unit form of d outside the table.
UnitMap DimensionDefaultUnit(const Dimension& d);

// Simplifies the unit of a numeric result: named units of one dimension are
// merged into the first of them in table order (km·m becomes m²), two or more
// dimensionless named units are dropped together, and a unit of a known
// dimension becomes that dimension's default unit unless it already has the
// default's shape (km·h⁻¹ stays). The caller converts the value with
// UnitAlign. Absent stays absent.
Unit UnitDeflate(const Unit& u, bool* invalid);

// The table's rows and the step that checks and indexes them, exposed so that
// the start-up checks can be exercised on rows of their own.
namespace known_dimension_table {

struct Row {
  std::vector<UnitMap> choices;  // the first is the default
  std::string_view description;
};

// The 71 rows in table order.
std::vector<Row> Rows();
// The known dimension of each row. A row without choices, or choices of
// different dimensions, is a programming error (empty message).
std::vector<knownDimension> MakeKnownDimensions(std::span<const Row> rows);
// Checks that no dimension occurs twice (a programming error, empty message).
void CheckDistinct(std::span<const knownDimension> list);

}  // namespace known_dimension_table

}  // namespace ng
