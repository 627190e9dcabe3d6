#pragma once
// The stored variable options of a document: which variables have their own
// dimension, value range and dependencies, and the ranges of all others; and
// their engine form.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ng/symbols/symbol_config.h"
#include "ui/document/var_range.h"
#include "ui/expr/expr.h"

namespace ui {

// Names that start with it and are longer are matrix variables.
inline constexpr std::string_view kMatrixPrefix = "matrix";

// Identifies a variable: a symbol or a symbol with a subscript (a
// multi-part name such as a_x,y), and the number of its numeric subscripts.
struct VarKey {
  ExprP Name;
  std::int32_t Arity = 0;  // 0 to 4 when used
};

// A blank name with arity 0.
VarKey VarKey_Blank();
// The engine key of the variable: a plain symbol gives its text and the
// arity limited to 0..4; a symbol with a multi-part subscript and no
// superscript gives "base_item,item" with arity 0; anything else is none.
std::optional<ng::SymbolKey> LoadVarKey(const VarKey& key);
// The stored key of an engine name: "a_x,y" becomes a with the subscript
// list x, y again, any other text a plain symbol.
VarKey StoreVarKey(std::string_view name, std::int32_t arity);
// "[name:arity]" or "[invalid]", for diagnostics.
std::string String(const VarKey& key);
// Whether the name (or the base of a subscripted name) is a matrix name:
// "matrix" followed by at least one more letter.
bool IsMatrix(const VarKey& key);

// Three-way comparisons (-1, 0, 1): two plain symbols by their texts, any
// other names by their text forms, byte by byte; then the arities.
int VarKey_Name_Compare(const VarKey& a, const VarKey& b);
int VarKey_Compare(const VarKey& a, const VarKey& b);

struct VarOptDefaults {
  ui::ScalarRange ScalarRange;
  ui::MatrixRange MatrixRange;
};

struct VarOptItem {
  ui::VarKey VarKey;
  ExprP Dimension;  // a stored dimension (unit-only quantity expression)
  // The variable takes the document's default ranges; its own are ignored.
  bool RangeDefault = false;
  ui::ScalarRange ScalarRange;
  ui::MatrixRange MatrixRange;
  std::vector<ui::VarKey> Dependencies;
};

// A blank name, dimensionless, using the default ranges.
VarOptItem VarOptItem_Blank();
int VarOptItem_CompareByKey(const VarOptItem& a, const VarOptItem& b);

struct VarOpt {
  // Sorted by VarKey_Compare, no two keys equal.
  std::vector<VarOptItem> Items;
  VarOptDefaults Defaults;
};

// No items; scalars real, matrices 3 × 1 real.
VarOpt VarOpt_Default();

// The engine's symbol configuration: range presets of the items with their
// own ranges, dimension presets of every item, the dependencies, the default
// ranges and the matrix prefix "matrix". Items whose key does not load are
// skipped; a later item with the same engine key wins.
ng::SymbolConfig Load(const VarOpt& options);
// The valid dependencies of each item that has any.
ng::DependencyPresetMap LoadDepPreset(const VarOpt& options);

}  // namespace ui
