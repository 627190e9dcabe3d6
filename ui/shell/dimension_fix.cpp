/*
 * Sets one variable's dimension in the options, at once when the variable has no entry and after a
 * yes/no question when it has one. The current options are read from output, and the changed copy
 * is set on context.
 */
#include "ui/shell/dimension_fix.h"

#include <memory>
#include <utility>

#include "ui/document/var_dim.h"
#include "ui/forms/shell_ui.h"
#include "util/list.h"

namespace ui {

bool HasVarOptItem(const VarOpt& options, const VarKey& key) {
  for (const VarOptItem& item : options.Items) {
    if (VarKey_Compare(item.VarKey, key) == 0) return true;
  }
  return false;
}

VarOpt WithFixedDimension(const VarOpt& options, const FixDim& fix) {
  // An existing entry is the starting point, so its other fields survive; a new variable starts
  // from the blank item.
  VarOptItem item = VarOptItem_Blank();
  for (const VarOptItem& existing : options.Items) {
    if (VarKey_Compare(existing.VarKey, fix.Key) == 0) item = existing;
  }
  item.VarKey = fix.Key;
  item.Dimension = StoreDimension(fix.Dim);
  VarOpt out = options;
  out.Items = util::InsertedOrdered(options.Items, item, VarOptItem_CompareByKey).first;
  return out;
}

std::function<void(const FixDim*)> DimensionQuickFix(std::optional<qt::WindowBase> guard,
                                                     qt::State<VarOpt> output,
                                                     qt::State<VarOpt> context,
                                                     const qt::Pkg& pkg) {
  // Shared by the quick fix and its pending question; once the function pushed to pkg has run,
  // both do nothing.
  auto alive = std::make_shared<bool>(true);
  pkg.push([alive] { *alive = false; });
  const auto refused = [guard] {
    if (!guard || !guard->IsDirty()) return false;
    ShowError(util::MakeError(kFixRefusedText));
    return true;
  };
  return [alive, refused, output, context](const FixDim* fix) {
    if (!fix || !*alive || refused()) return;
    if (!HasVarOptItem(output.Val(), fix->Key)) {
      context.Set(WithFixedDimension(output.Val(), *fix));
      return;
    }
    GetShellUi().AskYesNo(kFixOverwriteQuestion,
                          [alive, refused, output, context, fix = *fix](bool yes) {
                            if (!yes || !*alive || refused()) return;
                            context.Set(WithFixedDimension(output.Val(), fix));
                          });
  };
}

}  // namespace ui
