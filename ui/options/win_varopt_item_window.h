#pragma once
// The item window of the variable options: one variable's key, dimension,
// value range and dependencies. Modal, without Apply: its edits reach the
// caller only through OK.

#include <functional>
#include <string>

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget_record.h"
#include "qt/window.h"
#include "ui/document/data_var.h"
#include "ui/options/varopt_inputs.h"
#include "ui/options/win_varopt_newdep.h"

namespace ui {

struct VarOptItemWidgets {
  qt::Widget VariableName;
  qt::SpinBox Arity;
  qt::Label ArityLabel;
  qt::Widget Dimension;
  qt::RadioButton RangeDefault, RangeCustom;
  qt::Label ScalarLabel;
  qt::ComboBox ScalarRange;
  qt::Label MatrixLabel;
  qt::SpinBox MatrixNumRow, MatrixNumColumn;
  qt::ComboBox MatrixElementRange;
  qt::Widget DepList;
  qt::ToolButton DepInsert, DepRemove;
  qt::PushButton Ok, Cancel;
};
ZENTRIVO_WIDGET_RECORD(VarOptItemWidgets, VariableName, Arity, ArityLabel, Dimension, RangeDefault,
                       RangeCustom, ScalarLabel, ScalarRange, MatrixLabel, MatrixNumRow,
                       MatrixNumColumn, MatrixElementRange, DepList, DepInsert, DepRemove, Ok,
                       Cancel)

struct VarOptItemWindow {
  qt::Window<VarOptItemWidgets> Window;
  std::string RawTitle;
  VarOptFields Fields;
};

// Which range group is active: none with the default ranges, else the
// matrix group for a matrix key and the scalar group for any other.
struct enabledT {
  bool scalar = false;
  bool matrix = false;
  friend bool operator==(const enabledT&, const enabledT&) = default;
};
enabledT rangeGroups(const VarKey& key, bool rangeDefault);

// The modal window of the form "varOptItemWindow", made once per binding
// of the variable-options window.
VarOptItemWindow CreateVarOptItemWindow(const VarOptFields& fields, const qt::Pkg& pkg);

// "<form title> - 新規" for a new item, "<form title> - 編集" for an edit.
void SetTitle(const VarOptItemWindow& window, bool isNew);

// The widgets show the item; the State is the item they show: the ranges
// of the inactive groups are stored empty ({0, 0, ""} for the matrix).
qt::State<VarOptItem> rawSetup(const VarOptItemWindow& window, const VarOptItem& item,
                               const qt::State<Style>& style, const qt::Pkg& pkg);

// Shows the item for editing until the window hides; OK submits the edited
// item while `valid` accepts it.
void Setup(const VarOptItemWindow& window, const VarOptItem& item, const qt::State<Style>& style,
           const qt::Pkg& pkg, std::function<bool(const VarOptItem&)> valid,
           std::function<void(const VarOptItem&)> submit);

// A new dependency: the dependency window with a blank key, accepting any
// named key, whose OK adds it; `close` runs when the window hides.
void insertDependency(const VarOptNewDepWindow& window, const qt::State<Style>& style,
                      const qt::Pkg& pkg, std::function<void()> close,
                      std::function<void(const VarKey&)> add);

}  // namespace ui
