#pragma once
// The variable options of a document as the engine receives them: the matrix
// prefix, the default ranges and the range, dimension and dependency presets
// of user symbols, keyed by name and number of subscript places.

#include <compare>
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ng/symbols/range.h"
#include "ng/units/dimension.h"

namespace ng {

// A preset key as documents write it: the name text and the number of
// numeric subscripts (0 to 4). Ordered by name (byte-wise), then arity.
struct SymbolKey {
  std::string Name;
  int Arity = 0;

  friend auto operator<=>(const SymbolKey&, const SymbolKey&) = default;
  friend bool operator==(const SymbolKey&, const SymbolKey&) = default;
};

// The keys on which each key depends. Ordered, so that every walk over it
// (the cycle report in particular) repeats from run to run.
using DependencyPresetMap = std::map<SymbolKey, std::vector<SymbolKey>>;

struct SymbolConfig {
  // Names that begin with it and are longer than it are matrix names.
  std::string MatrixPrefix;
  // The range of named symbols without one of their own, and the same for
  // matrix names; the document sets both.
  Range DefaultRange;
  Range DefaultMatrixRange;
  std::map<SymbolKey, Range> RangePreset;
  std::map<SymbolKey, Dimension> DimensionPreset;
  DependencyPresetMap DependencyPreset;
};

// The keys that lie on dependency cycles, found by a depth-first search over
// the keys in ascending order; dropping their lists leaves the presets
// acyclic. The variable options window marks these entries.
std::set<SymbolKey> ValidateDependencyPreset(const DependencyPresetMap& preset);

}  // namespace ng

template <>
struct std::hash<ng::SymbolKey> {
  std::size_t operator()(const ng::SymbolKey& k) const noexcept {
    return std::hash<std::string>{}(k.Name) * 31 + static_cast<std::size_t>(k.Arity);
  }
};
