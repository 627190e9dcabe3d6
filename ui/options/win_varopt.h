#pragma once
// The variable-options window: the document's per-variable settings
// (dimension, value range, dependencies) as a list, and its default ranges,
// edited through the OK/Cancel/Apply binding.

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/widget_record.h"
#include "ui/optsetup/optsetup.h"

namespace ui {

struct VarOptWidgets {
  qt::PushButton Insert, Remove, Edit, Defaults;
  // The area the list editor takes over.
  qt::Widget List;
  qt::PushButton Ok, Cancel, Apply;
};
ZENTRIVO_WIDGET_RECORD(VarOptWidgets, Insert, Remove, Edit, Defaults, List, Ok, Cancel, Apply)

using VarOptWindow = OptionWindow<VarOptWidgets>;

// The window of the form "varOptWindow", made once: "Ctrl+N" clicks
// "新規...", "Ctrl+E" and a left double click on the list "編集...", and
// "Delete" "削除".
VarOptWindow CreateVarOptWindow(const qt::Pkg& pkg);

}  // namespace ui
