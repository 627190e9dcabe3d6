#pragma once
// Helpers of the unit tests: named units by name, units from short lists and
// their text in map order.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ng/units/unit.h"

namespace unit_testing {

inline const ng::NamedUnit* U(std::string_view name) {
  const ng::NamedUnit* u = ng::LookupNamedUnit(name);
  if (!u) ADD_FAILURE() << "no unit " << name;
  return u;
}

// A unit from (name, numerator[, denominator]) terms.
struct Term {
  const char* name;
  int num;
  int den = 1;
};
inline ng::UnitMap unitOf(std::initializer_list<Term> terms) {
  std::vector<ng::UnitEntry> entries;
  for (const Term& t : terms) entries.push_back({U(t.name), ng::ReduceF(t.num, t.den)});
  return ng::unitFromEntries(entries);
}

// "name^num/den ..." in map order, "(none)" for the empty unit, "absent".
inline std::string text(const ng::Unit& u) {
  if (!u) return "absent";
  std::string s;
  for (const auto& [n, e] : *u) {
    if (!s.empty()) s += " ";
    s += n->Name + "^" + std::to_string(e.Num.V);
    if (e.Den.V != 1) s += "/" + std::to_string(e.Den.V);
  }
  return s.empty() ? "(none)" : s;
}

}  // namespace unit_testing
