#pragma once
// The variable-options window: the document's per-variable settings
// (dimension, value range, dependencies) as a list, and its default ranges,
// edited through the OK/Cancel/Apply binding.

#include <functional>

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget_record.h"
#include "ui/document/data_var.h"
#include "ui/editor/listedit.h"
#include "ui/options/varopt_rows.h"
#include "ui/options/win_varopt_defaults.h"
#include "ui/options/win_varopt_item_window.h"
#include "ui/optsetup/optsetup.h"
#include "ui/typeset/style.h"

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

// One binding of the window over the value: the items in the list editor
// (ordered by key; "新規...", "削除" and "編集..." act on it), the defaults
// through their own window; the State is the options shown. Each binding
// makes its own item and defaults windows over the fields given.
qt::State<VarOpt> rawSetup(const VarOptWindow& window, const VarOpt& value,
                           const qt::State<Style>& style, const VarOptFields& fields,
                           const qt::Pkg& pkg);
// rawSetup through the OK/Cancel/Apply binding: the committed State.
qt::State<VarOpt> Setup(const VarOptWindow& window, const VarOpt& value,
                        const qt::State<Style>& style, const VarOptFields& fields,
                        const qt::Pkg& pkg);

// The list's rows with the warnings and the style they were rendered
// for: a new set or style renders every row again.
ListEditRenderer<VarOptItem> varOptRenderer(const VarOptWarnings& warnings, const Style& style);

// What the list of one binding does with its modal windows.

// A new item: the item window titled as new with a blank item (no name,
// dimensionless, the default ranges, no dependencies); its OK adds the
// item; `close` runs when the window hides.
void insertVarOptItem(const VarOptItemWindow& window, const qt::State<Style>& style,
                      const qt::Pkg& scope, std::function<void()> close,
                      std::function<void(const VarOptItem&)> add);
// The item in the item window titled as an edit; the State returned takes
// each submitted item, one transaction each; `close` runs when the window
// hides.
qt::State<VarOptItem> editVarOptItem(const VarOptItemWindow& window, const VarOptItem& item,
                                     const qt::State<Style>& style, const qt::Pkg& scope,
                                     std::function<void()> close);
// The defaults window over the defaults State, in a scope of its own inside
// the binding's scope, ended when the window hides; OK sets the State.
void editVarOptDefaults(const VarOptDefaultsWindow& window,
                        const qt::State<VarOptDefaults>& defaults, const qt::Pkg& binding);
// After every change of the edited options, and now: the keys on a
// dependency cycle into the warning State (see storeWarnings).
void watchWarnings(const qt::State<VarOpt>& edited, const qt::State<VarOptWarnings>& warnings,
                   const qt::Pkg& pkg);

}  // namespace ui
