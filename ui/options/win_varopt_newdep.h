#pragma once
// The dependency window of the item window: edits one key of a variable's
// dependency list.

#include <functional>

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget_record.h"
#include "qt/window.h"
#include "ui/document/data_var.h"
#include "ui/options/varopt_inputs.h"

namespace ui {

struct VarOptNewDepWidgets {
  qt::Widget VariableName;
  qt::SpinBox Arity;
  qt::Label ArityLabel;
  qt::PushButton Ok, Cancel;
};
ZENTRIVO_WIDGET_RECORD(VarOptNewDepWidgets, VariableName, Arity, ArityLabel, Ok, Cancel)

struct VarOptNewDepWindow {
  qt::Window<VarOptNewDepWidgets> Window;
  VarOptFields Fields;
};

// The modal window of the form "varOptNewDepWindow".
VarOptNewDepWindow CreateVarOptNewDepWindow(const VarOptFields& fields, const qt::Pkg& pkg);

// Shows the key for editing until the window hides; OK submits the edited
// key while `valid` accepts it.
void Setup(const VarOptNewDepWindow& window, const VarKey& key, const qt::State<Style>& style,
           const qt::Pkg& pkg, std::function<bool(const VarKey&)> valid,
           std::function<void(const VarKey&)> submit);

}  // namespace ui
