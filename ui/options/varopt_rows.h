#pragma once
// The rows of the variable-options list: each item's key, dimension, range
// and dependencies as typeset cells with their spoken text, the warning of
// keys on a dependency cycle, and the header; and the one-cell rows of an
// item's dependency list.

#include <set>
#include <string>
#include <vector>

#include "ng/symbols/symbol_config.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "ui/document/data_var.h"
#include "ui/typeset/a11y_tools.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

// The engine keys of the items on a dependency cycle.
using VarOptWarnings = std::set<ng::SymbolKey>;
VarOptWarnings varOptWarnings(const VarOpt& options);

// Stores the new warnings in the State, one transaction, unless the old and
// the new set are both empty: a list without cycles never re-renders its
// rows on their account.
void storeWarnings(const qt::State<VarOptWarnings>& warnings, VarOptWarnings next);

// "変数", "次元", "値域", "依存変数", each padded.
std::vector<NodeP> varOptHeader();

struct VarOptRow {
  std::vector<NodeP> Cells;
  AltTextFn AltText;
};

// The four cells of the item; a key with a warning shows the warning icon
// (iconSize square) before its dependencies and says "無効な設定".
VarOptRow renderVarOptRow(const VarOptItem& item, const VarOptWarnings& warnings, double iconSize);

// The key as the one padded cell of a dependency list.
VarOptRow renderDependencyRow(const VarKey& key);

}  // namespace ui
