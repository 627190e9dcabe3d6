/*
 * Builds the nodes and spoken texts for variable keys and their ranges. Range texts go through
 * Load and the engine's description, and the typeset and spoken forms share the same text helpers,
 * so they cannot disagree.
 */
#include "ui/document/win_varopt_item.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "ng/symbols/range.h"
#include "ui/typeset/typesetting3.h"

namespace ui {

NodeP varKeyN(const VarKey& key) {
  NodeP name = ExprToNode2(key.Name, nullptr);
  // The clamp bounds the loop below: a stored arity of 9 shows four places, and -1 shows the bare
  // name.
  const int arity = std::clamp(key.Arity, 0, 4);
  if (arity == 0) return name;
  std::vector<NodeP> places;
  for (int i = 0; i < arity; ++i) places.push_back(TextN("?"));
  return SubsuperN(std::move(name), ListN(std::move(places)), EmptyN());
}

std::string varKeyAltText(const VarKey& key) {
  // The name and arity spoken are those of the loaded key, not the stored fields that varKeyN
  // typesets.
  const std::optional<ng::SymbolKey> loaded = LoadVarKey(key);
  if (!loaded) return "";
  return "変数名:" + loaded->Name + ",数字の添字:" + std::to_string(loaded->Arity) + "個";
}

NodeP depsN(const std::vector<VarKey>& keys) {
  std::vector<NodeP> cells;
  cells.reserve(keys.size());
  for (const VarKey& k : keys) cells.push_back(varKeyN(k));
  return ListN(std::move(cells));
}

namespace {

std::string scalarRangeText(const ScalarRange& range) {
  return ng::RangeDesc(Load(range));
}

std::string matrixRangeText(std::int32_t rows, std::int32_t columns,
                            const MatrixElementRange& element) {
  // Load adjusts the size first, so the text describes the range in effect: a stored 1 × 1 is
  // described as 3 × 1.
  return ng::RangeDesc(Load(MatrixRange{rows, columns, element}));
}

}  // namespace

NodeP scalarRangeN(const ScalarRange& range) {
  return MessageSpanN(scalarRangeText(range));
}

NodeP matrixRangeN(std::int32_t rows, std::int32_t columns, const MatrixElementRange& element) {
  return MessageSpanN(matrixRangeText(rows, columns, element));
}

NodeP rangeN(const VarKey& key, bool rangeDefault, const ScalarRange& scalar, std::int32_t rows,
             std::int32_t columns, const MatrixElementRange& element) {
  // Returning before either range is loaded also means that an unknown stored text is not reported
  // while the default applies.
  if (rangeDefault) return EmptyN();
  return IsMatrix(key) ? matrixRangeN(rows, columns, element) : scalarRangeN(scalar);
}

std::string rangeAltText(const VarKey& key, bool rangeDefault, const ScalarRange& scalar,
                         std::int32_t rows, std::int32_t columns,
                         const MatrixElementRange& element) {
  if (rangeDefault) return "既定値";
  return IsMatrix(key) ? matrixRangeText(rows, columns, element) : scalarRangeText(scalar);
}

}  // namespace ui
