#pragma once
// The lists of units that the conversion menus of a numeric result (or of a
// graph axis) offer for its unit: basic conversion (a single named unit
// replaced by another of its dimension), partial conversion (one named unit of
// a product replaced), dimensionless conversion and split or merge (the
// base-unit product or a product form of the unit's known dimension).
//
// Every list runs in descending order of factor, and carries an anchor: the
// index of the option the menu opens at, the list's length for none. No
// options is an absent result, never an empty list. Pure functions of the
// unit and the engine's unit tables.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "df/real.h"
#include "ng/store/frac64.h"
#include "ng/units/unit.h"

namespace ui {

struct convOpt {
  std::string title;
  ng::UnitMap unit;
};

struct convOpts {
  std::vector<convOpt> list;
  std::size_t anchor = 0;
};

struct partialConvOpt {
  std::string title;  // the named unit that is replaced
  convOpts opts;
};

struct partialConvOpts {
  std::vector<partialConvOpt> list;
};

// A single named unit with exponent 1: the other named units of its dimension.
std::optional<convOpts> getConvOpts(const ng::UnitMap& u);

// Per named unit of a product, in display order, its replacements. A single
// named unit with exponent 1 has none (it has basic conversion); an absent
// unit is "invalid argument".
std::optional<partialConvOpts> getPartialConvOpts(const ng::Unit& u);

// u with key (whose exponent in u is e) replaced by each other named unit of
// key's dimension, at exponent e; anchored just after key. None for a
// dimensionless key.
std::optional<convOpts> getKeyConvOpts(const ng::UnitMap& u, const ng::NamedUnit* key,
                                       ng::Frac64 e);

// The dimensionless named units of u replaced, or added when u has none.
std::optional<convOpts> getDimOneConvOpts(const ng::UnitMap& u);
// u's only dimensionless unit is current, at exponent 1; rest is u without it.
std::optional<convOpts> getDimOneConvOpts1(const ng::UnitMap& rest, const ng::NamedUnit* current);
// u's dimensionless units together have the factor; rest is u without them.
std::optional<convOpts> getDimOneConvOptsN(const ng::UnitMap& rest, df::Real factor);
// u has no dimensionless unit.
std::optional<convOpts> getDimOneConvOptsA(const ng::UnitMap& u);

// One item of an option list: the title, the unit it sets and its factor.
struct convItem {
  std::string title;
  ng::UnitMap unit;
  df::Real factor;
};
// The option of a dimensionless entry x (null for the plain number) on base.
convItem getDimOneConvOpt(const ng::NamedUnit* x, const ng::UnitMap& base);

// The base-unit product of u's dimension and the product forms of its known
// dimension.
std::optional<convOpts> getSplitMergeConvOpts(const ng::UnitMap& u);

// Options of the items in order, anchored at the first item whose factor is
// below the current factor (the list's length when none is).
std::optional<convOpts> convOpts2(df::Real current, std::vector<convItem> items);

}  // namespace ui
