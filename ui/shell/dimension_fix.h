#pragma once
// The dimension quick fix a worksheet error offers: it sets one variable's
// dimension in the document's variable options. A variable without
// settings gets an item of its own (default ranges); one with settings is
// changed only after the user agrees, keeping its ranges and dependencies.

#include <functional>
#include <optional>

#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/window.h"
#include "ui/document/data_var.h"
#include "ui/eval/quickfix.h"

namespace ui {

inline constexpr const char* kFixRefusedText =
    "修正を実行できません：変数の設定には適用されていない変更があります";
inline constexpr const char* kFixOverwriteQuestion =
    "変数の次元は既に設定されています。上書きしますか？";

// Whether an item's key compares equal to the key.
bool HasVarOptItem(const VarOpt& options, const VarKey& key);

// The options with the fix's dimension: the existing item keeps all else,
// a new item is blank with the default ranges, placed in key order.
VarOpt WithFixedDimension(const VarOpt& options, const FixDim& fix);

// The handler the worksheet calls: reads the committed options (output)
// and sets the result on the State the variable-options window is bound
// over (context), in one transaction. While `guard` (the variable-options
// window) has unapplied edits it shows the refusal instead; the question's
// answer is checked again, since the window may have been edited while it
// was open. Answers arriving after the scope ended do nothing.
std::function<void(const FixDim*)> DimensionQuickFix(std::optional<qt::WindowBase> guard,
                                                     qt::State<VarOpt> output,
                                                     qt::State<VarOpt> context,
                                                     const qt::Pkg& pkg);

}  // namespace ui
