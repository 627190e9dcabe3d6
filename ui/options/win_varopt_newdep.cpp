/*
 * Edits a single variable key in a modal window. The key input's State goes straight to the modal
 * buttons, with no joining step, and the caller's `valid` and `submit` decide what is accepted and
 * where it goes.
 */
#include "ui/options/win_varopt_newdep.h"

#include "ui/forms/forms.h"
#include "ui/options/modal_window.h"

namespace ui {

VarOptNewDepWindow CreateVarOptNewDepWindow(const VarOptFields& fields, const qt::Pkg& pkg) {
  return {CreateModalWindow<VarOptNewDepWidgets>(Form("varOptNewDepWindow"), pkg), fields};
}

void Setup(const VarOptNewDepWindow& window, const VarKey& key, const qt::State<Style>& style,
           const qt::Pkg& pkg, std::function<bool(const VarKey&)> valid,
           std::function<void(const VarKey&)> submit) {
  const VarOptNewDepWidgets& w = *window.Window.Widgets;
  // The name and arity widgets share this one State, so `valid` judges them together as a key.
  const qt::State<VarKey> edited =
      SetupVarKeyInput(w.VariableName, w.Arity, w.ArityLabel, key, style, window.Fields, pkg);
  bindModalButtons<VarKey>(window.Window, w.Ok, w.Cancel, edited, std::move(valid),
                           std::move(submit), pkg);
}

}  // namespace ui
