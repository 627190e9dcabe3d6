/*
 * Edits the default scalar and matrix ranges as one value. The widgets are filled from the value
 * given, their two States are joined into one VarOptDefaults, and the modal buttons work on that
 * joined State. The caller's value is never written; edits leave only through `submit`.
 */
#include "ui/options/win_varopt_defaults.h"

#include "qt/derived_state.h"
#include "ui/forms/forms.h"
#include "ui/options/modal_window.h"
#include "ui/options/varopt_inputs.h"

namespace ui {

VarOptDefaultsWindow CreateVarOptDefaultsWindow(const qt::Pkg& pkg) {
  return {CreateModalWindow<VarOptDefaultsWidgets>(Form("varOptDefaultsWindow"), pkg)};
}

qt::State<VarOptDefaults> rawSetup(const VarOptDefaultsWindow& window, const VarOptDefaults& value,
                                   const qt::Pkg& pkg) {
  const VarOptDefaultsWidgets& w = *window.Window.Widgets;
  const auto scalar = SetupScalarRangeSelect(w.ScalarRange, value.ScalarRange, pkg);
  const auto matrix = SetupMatrixRangeInput(w.MatrixNumRow, w.MatrixNumColumn, w.MatrixElementRange,
                                            value.MatrixRange, pkg);
  // The States are captured by value, so the lambda can outlive this call. It builds the whole
  // struct from both, whichever one changed.
  return qt::UseState2(scalar, matrix, {}, pkg, [scalar, matrix] {
    return VarOptDefaults{scalar.Val(), matrix.Val()};
  });
}

void Setup(const VarOptDefaultsWindow& window, const VarOptDefaults& value, const qt::Pkg& pkg,
           std::function<bool(const VarOptDefaults&)> valid,
           std::function<void(const VarOptDefaults&)> submit) {
  const VarOptDefaultsWidgets& w = *window.Window.Widgets;
  // rawSetup runs as an argument, so the widgets already show the value when the buttons are
  // bound.
  bindModalButtons<VarOptDefaults>(window.Window, w.Ok, w.Cancel, rawSetup(window, value, pkg),
                                   std::move(valid), std::move(submit), pkg);
}

}  // namespace ui
