/*
 * Turns variable-option items into typeset cells and the spoken text that goes with them. The
 * dependency check runs over the whole option set and yields a set of engine keys, and each row
 * then looks up its own key in that set. Cells are built at once, while the spoken text is put
 * together when its function is called.
 */
#include "ui/options/varopt_rows.h"

#include <optional>
#include <utility>

#include "qt/painter.h"
#include "ui/document/var_dim.h"
#include "ui/document/win_varopt_item.h"

namespace ui {

VarOptWarnings varOptWarnings(const VarOpt& options) {
  return ng::ValidateDependencyPreset(LoadDepPreset(options));
}

void storeWarnings(const qt::State<VarOptWarnings>& warnings, VarOptWarnings next) {
  // Just the change from empty to empty is filtered out; two equal sets that hold keys still go
  // through Set.
  if (warnings.peekValue().empty() && next.empty()) return;
  warnings.Set(std::move(next));
}

std::vector<NodeP> varOptHeader() {
  std::vector<NodeP> cells;
  for (const char* text : {"変数", "次元", "値域", "依存変数"}) {
    cells.push_back(PaddingN({15, 10, 15, 10}, MessageSpanN(text)));
  }
  return cells;
}

namespace {

NodeP warningIconN(double size) {
  return CustomN([](const qt::Painter& p, const Node& n, double x,
                    double y) { p.DrawIcon(x, y, n.width, n.height, "emblem-important"); },
                 size, size);
}

bool warned(const VarKey& key, const VarOptWarnings& warnings) {
  const std::optional<ng::SymbolKey> loaded = LoadVarKey(key);
  // A key that has no engine form loads as nothing and so gets no warning.
  return loaded && warnings.contains(*loaded);
}

std::string rowAltText(const VarOptItem& item, const ng::Dimension& dimension, bool warning) {
  const MatrixRange& m = item.MatrixRange;
  std::string text =
      varKeyAltText(item.VarKey) + ",次元:" + dimensionAltText(dimension) + ",値域:" +
      rangeAltText(item.VarKey, item.RangeDefault, item.ScalarRange, m.Row, m.Column, m.Element);
  // Without dependencies the text ends after the range, with no empty brackets.
  if (item.Dependencies.empty()) return text;
  text += ",依存変数:";
  if (warning) text += "無効な設定";
  text += "[";
  // For a warned item with dependencies spoken as A and B, the tail becomes ",依存変数:無効な設定[A,B]".
  for (std::size_t i = 0; i < item.Dependencies.size(); ++i) {
    if (i) text += ",";
    text += varKeyAltText(item.Dependencies[i]);
  }
  return text + "]";
}

}  // namespace

VarOptRow renderVarOptRow(const VarOptItem& item, const VarOptWarnings& warnings, double iconSize) {
  const ng::Dimension dimension = LoadDimension(item.Dimension);
  const bool warning = warned(item.VarKey, warnings);
  const MatrixRange& m = item.MatrixRange;
  NodeP deps = depsN(item.Dependencies);
  // The icon goes inside the dependencies cell, so a warned row still has four cells.
  if (warning) deps = RowN(8, warningIconN(iconSize), std::move(deps));
  std::vector<NodeP> cells{
      varKeyN(item.VarKey), dimensionShortN(dimension),
      rangeN(item.VarKey, item.RangeDefault, item.ScalarRange, m.Row, m.Column, m.Element),
      std::move(deps)};
  for (NodeP& cell : cells) {
    // Padding would give an Empty cell a visible size, so it is left as it is.
    if (cell->type != nodeType::Empty) cell = PaddingN({20, 10, 20, 10}, std::move(cell));
  }
  // The function captures copies, since it may be called after the item and warnings passed in
  // here are gone.
  return {std::move(cells),
          [item, dimension, warning] { return rowAltText(item, dimension, warning); }};
}

VarOptRow renderDependencyRow(const VarKey& key) {
  return {{PaddingN({12, 10, 12, 10}, varKeyN(key))}, [key] { return varKeyAltText(key); }};
}

}  // namespace ui
