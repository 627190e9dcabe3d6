#pragma once
// The built-in named units: 186 of them, made at start-up from 70 rows (each
// a unit with its factor to base units, its dimension and the SI prefixes it
// allows). The unit list holds every named unit, each row's own unit followed
// by its prefixed forms; a named unit's position in it is its order in every
// unit map. The tables are built once, on first use, and only read afterwards,
// from any thread without locks.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "df/real.h"
#include "ng/units/dimension.h"
#include "ng/units/unit.h"

namespace ng {

inline constexpr int kNamedUnitCount = 186;

// All named units in list order.
std::span<const NamedUnit> NamedUnitList();
// The position of a named unit of the list.
int NamedUnitPosition(const NamedUnit* u);
// The base unit of each base dimension: m, kg, s, A, K, mol, lm.
const NamedUnit* BaseUnitOf(BaseUnit base);
// The named-unit order as -1, 0 or +1, for the vector spaces of unit
// arithmetic.
int namedUnitCompare(const NamedUnit* const& a, const NamedUnit* const& b);

// Every named unit of dimension d in ascending order of factor (equal factors
// in list order); empty when there is none.
std::vector<const NamedUnit*> OrderedNamedUnits(const Dimension& d);
// The dimensionless named units in ascending order of factor. With withOne, a
// null entry for the plain number (factor 1) goes before the first named unit
// whose factor exceeds 1 (at the end when none does), and a named unit of
// factor exactly 1 is left out.
std::vector<const NamedUnit*> OrderedDimensionlessNamedUnits(bool withOne);

// The table's rows and the steps that build the tables from them, exposed so
// that the start-up checks can be exercised on rows of their own.
namespace unit_table {

struct Row {
  std::string_view Name;
  df::Real Factor;
  ng::Dimension Dimension;
  // Allowed SI prefixes separated by ",", in the order their units are made.
  std::string_view Prefixes;
};

// The 70 rows in table order.
std::vector<Row> Rows();
// The power of ten of an SI prefix ("μ" is U+03BC), or false.
std::pair<int, bool> PrefixPower(std::string_view prefix);
// Each row's unit followed by its prefixed units. A prefix that is not an SI
// prefix, or a factor that is not finite and positive, is a programming
// error (empty message).
std::vector<NamedUnit> MakeUnitList(std::span<const Row> rows);
// Name to named unit; two units of one name are a programming error (empty
// message).
std::unordered_map<std::string_view, const NamedUnit*> MakeNameMap(
    std::span<const NamedUnit> units);

}  // namespace unit_table

}  // namespace ng
