#pragma once
// Units: products of powers of named units (m, km, h, eV, ppm, ...). A unit is
// a persistent ordered map from named unit to its exponent, ordered by the
// named unit's position in the unit list (ng/units/unit_table.h), so every walk of a
// unit and every product of factors follows that order, which decides the
// rounding of the product. No exponent is 0; exponents are reduced fractions.
//
// The empty map is the dimensionless unit; an absent unit (an empty
// std::optional) is the invalid or undetermined one, the unit of the literal 0
// and of the results of invalid unit operations.
//
// The invalid flag of the arithmetic is owned by the caller and only ever set:
// on exponent overflow, on a factor that is not finite and positive, on the
// reciprocal of an absent unit. It may be null only where the inputs are
// known to be valid (the start-up tables).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "ctn/map.h"
#include "ctn/ordering.h"
#include "df/complex.h"
#include "df/real.h"
#include "ng/store/frac64.h"
#include "ng/units/dimension.h"

namespace ng {

// Converts a value in a unit to base units: value in base units = value × V.
// A valid factor is finite and strictly positive.
struct UnitFactor {
  df::Real V = df::One();

  df::Real Val() const { return V; }
  // Quiet equality with 1, so 1.000 counts and NaN does not.
  bool IsOne() const { return df::ExactlyEqual(V, df::One()); }
  bool NotOne() const { return !IsOne(); }
};

inline UnitFactor OneFactor() {
  return UnitFactor{df::One()};
}

// r when it is finite and positive; otherwise the flag is set and the factor
// is 1.
UnitFactor IntoFactor(df::Real r, bool* invalid);

// One named unit of the unit list; made once at start-up, identified by its
// address.
struct NamedUnit {
  std::string Name;
  UnitFactor Factor;
  ng::Dimension Dimension;
};

using UnitMap = ctn::Map<const NamedUnit*, Frac64, ctn::PointerCompareT>;
using UnitEntry = ctn::Entry<const NamedUnit*, Frac64>;
using Unit = std::optional<UnitMap>;

// A complex decimal value with its unit.
struct Quantity {
  df::Complex Value;
  ng::Unit Unit;
};

// The dimensionless unit; every unit map is made from it.
const UnitMap& EmptyUnit();

// The named unit of that name (prefixed names whole, such as "km"), or null.
const NamedUnit* LookupNamedUnit(std::string_view name);
inline bool ExistsNamedUnit(std::string_view name) {
  return LookupNamedUnit(name) != nullptr;
}
inline bool NotExistNamedUnit(std::string_view name) {
  return !ExistsNamedUnit(name);
}

// Units for the start-up tables, from names that must exist (a missing one is
// a programming error) and integer exponents; unit2f's first exponent is n/d.
// A repeated name keeps the last exponent.
UnitMap unit1(std::string_view n1, std::int16_t e1);
UnitMap unit2(std::string_view n1, std::int16_t e1, std::string_view n2, std::int16_t e2);
UnitMap unit3(std::string_view n1, std::int16_t e1, std::string_view n2, std::int16_t e2,
              std::string_view n3, std::int16_t e3);
UnitMap unit2f(std::string_view n1, std::int16_t num1, std::int16_t den1, std::string_view n2,
               std::int16_t e2);

// A unit holding the entries; a later entry for the same named unit wins.
UnitMap unitFromEntries(std::span<const UnitEntry> entries);

// Entry adaptors to the (coefficient, element) form of the vector spaces.
inline std::pair<Frac64, const NamedUnit*> unitEntryShift(const UnitEntry& e) {
  return {e.Value, e.Key};
}
inline UnitEntry unitEntryUnshift(Frac64 exponent, const NamedUnit* unit) {
  return {unit, exponent};
}

// The dimension written in base units: for each non-zero exponent, the base
// unit of that base; the dimensionless dimension gives an empty unit.
UnitMap DimensionUnit(const Dimension& d);

// Exponents of equal named units added, zero sums dropped; absent when either
// is absent.
Unit UnitMultiply(const Unit& a, const Unit& b, bool* invalid);
// Exponents multiplied by the reduced fraction p; absent stays absent (flag
// untouched); p = 0 gives the empty unit.
Unit UnitPower(const Unit& u, Frac64 p, bool* invalid);
inline Unit UnitPower(const Unit& u, std::int32_t p, std::int32_t q, bool* invalid) {
  return UnitPower(u, ReduceF(p, q), invalid);
}
// Exponents negated; an absent unit sets the flag and stays absent.
Unit UnitReciprocal(const Unit& u, bool* invalid);

// The factor to base units and the dimension; the factor is the product, in
// map order, of each named unit's factor raised to its exponent, each step
// rounded. An absent unit is a programming error ("invalid argument").
std::pair<UnitFactor, Dimension> UnitReduce(const Unit& u, bool* invalid);
Dimension UnitDimension(const Unit& u);

// The factor by which a value in source is multiplied to be in target, and
// whether that is possible (same dimension). An undetermined source converts
// to any unit; an undetermined target accepts only an undetermined source.
std::pair<UnitFactor, bool> UnitAlign(const Unit& target, const Unit& source, bool* invalid);

// The same named units with the same exponents; absent equals only absent.
bool UnitIdentical(const Unit& a, const Unit& b);
// A present unit of exactly one entry: that entry and true.
std::tuple<const NamedUnit*, Frac64, bool> UnitIsSinglet(const Unit& u);
// A singlet whose exponent is exactly 1: its named unit and true.
std::pair<const NamedUnit*, bool> UnitIsNamed(const Unit& u);

// The entries in the order units are written: non-negative exponents before
// negative ones, then dimensionless named units before the others, then by
// name. An absent unit is a programming error ("invalid argument").
std::vector<UnitEntry> UnitNormalOrderEntryList(const Unit& u);
// Visits that list in order until fn(named unit, exponent) returns false.
template <class Fn>
void UnitNormalOrderForEach(const Unit& u, Fn&& fn) {
  for (const UnitEntry& e : UnitNormalOrderEntryList(u)) {
    if (!fn(e.Key, e.Value)) return;
  }
}

}  // namespace ng
