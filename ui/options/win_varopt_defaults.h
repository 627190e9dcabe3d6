#pragma once
// The defaults window of the variable options: the document's default
// ranges of scalars and matrices.

#include <functional>

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget_record.h"
#include "qt/window.h"
#include "ui/document/data_var.h"

namespace ui {

struct VarOptDefaultsWidgets {
  qt::ComboBox ScalarRange;
  qt::SpinBox MatrixNumRow, MatrixNumColumn;
  qt::ComboBox MatrixElementRange;
  qt::PushButton Ok, Cancel;
};
ZENTRIVO_WIDGET_RECORD(VarOptDefaultsWidgets, ScalarRange, MatrixNumRow, MatrixNumColumn,
                       MatrixElementRange, Ok, Cancel)

struct VarOptDefaultsWindow {
  qt::Window<VarOptDefaultsWidgets> Window;
};

// The modal window of the form "varOptDefaultsWindow".
VarOptDefaultsWindow CreateVarOptDefaultsWindow(const qt::Pkg& pkg);

// The widgets show the value; the State is the ranges they show.
qt::State<VarOptDefaults> rawSetup(const VarOptDefaultsWindow& window, const VarOptDefaults& value,
                                   const qt::Pkg& pkg);

// Shows the value for editing until the window hides; OK submits the edited
// value while `valid` accepts it.
void Setup(const VarOptDefaultsWindow& window, const VarOptDefaults& value, const qt::Pkg& pkg,
           std::function<bool(const VarOptDefaults&)> valid,
           std::function<void(const VarOptDefaults&)> submit);

}  // namespace ui
