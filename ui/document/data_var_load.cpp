/*
 * Converts stored variable keys and options into the engine's form. Both option loaders and the
 * diagnostic text go through LoadVarKey, so it alone decides which keys are valid: the loaders
 * skip a key it rejects, and String shows it as invalid. StoreVarKey goes the other way for a
 * single name.
 */
#include "ui/document/data_var.h"

#include <algorithm>

#include "ui/compile/compile_symbol.h"
#include "ui/document/var_dim.h"

namespace ui {

namespace {

bool isSymbolName(const ExprP& e) {
  return e && e->type == ExprType::Symbol;
}

}  // namespace

std::optional<ng::SymbolKey> LoadVarKey(const VarKey& key) {
  const ExprP& name = key.Name;
  // An arity of 7 becomes 4 and -2 becomes 0, so stored keys that differ can share one engine key.
  if (isSymbolName(name)) return ng::SymbolKey{name->content, std::clamp(key.Arity, 0, 4)};
  if (!name || name->type != ExprType::Scripts) return std::nullopt;
  const ExprP& base = name->children[0];
  const ExprP& subscript = name->children[1];
  // The children are base, subscript and superscript, and an unused one is null.
  if (!isSymbolName(base) || !subscript || name->children[2]) return std::nullopt;
  // Read as the engine reads a name in a new document: no integer variables.
  static const ng::SymbolConfig kNoPresets;
  const std::vector<std::string> items = checkMultiSymbolSubscript(subscript, &kNoPresets, nullptr);
  if (items.empty()) return std::nullopt;
  return ng::SymbolKey{multiSymbolName(base->content, items), 0};
}

VarKey StoreVarKey(std::string_view name, std::int32_t arity) {
  ExprP node = decompileMultiSymbol(name);
  // No node means the text is not a multi-part name, so it is kept whole as one symbol.
  if (!node) node = Expr0(ExprType::Symbol, std::string(name));
  return VarKey{std::move(node), arity};
}

std::string String(const VarKey& key) {
  const std::optional<ng::SymbolKey> loaded = LoadVarKey(key);
  if (!loaded) return "[invalid]";
  return "[" + loaded->Name + ":" + std::to_string(loaded->Arity) + "]";
}

ng::SymbolConfig Load(const VarOpt& options) {
  ng::SymbolConfig c;
  for (const VarOptItem& item : options.Items) {
    const std::optional<ng::SymbolKey> key = LoadVarKey(item.VarKey);
    if (!key) continue;
    // An item on the defaults gets no range entry, as the default ranges set below cover it; its
    // dimension is entered either way.
    if (!item.RangeDefault) {
      c.RangePreset[*key] = IsMatrix(item.VarKey) ? Load(item.MatrixRange) : Load(item.ScalarRange);
    }
    c.DimensionPreset[*key] = LoadDimension(item.Dimension);
  }
  c.DependencyPreset = LoadDepPreset(options);
  c.DefaultRange = Load(options.Defaults.ScalarRange);
  c.DefaultMatrixRange = Load(options.Defaults.MatrixRange);
  c.MatrixPrefix = kMatrixPrefix;
  return c;
}

ng::DependencyPresetMap LoadDepPreset(const VarOpt& options) {
  ng::DependencyPresetMap preset;
  for (const VarOptItem& item : options.Items) {
    const std::optional<ng::SymbolKey> key = LoadVarKey(item.VarKey);
    if (!key) continue;
    std::vector<ng::SymbolKey> deps;
    for (const VarKey& d : item.Dependencies) {
      if (std::optional<ng::SymbolKey> dep = LoadVarKey(d)) deps.push_back(std::move(*dep));
    }
    // Invalid dependencies drop out one by one; an item left with none gets no entry instead of an
    // empty list.
    if (!deps.empty()) preset[*key] = std::move(deps);
  }
  return preset;
}

}  // namespace ui
