#pragma once
// The unit field: a plain widget of a form turned into a typeset unit,
// edited through the input popup for units. A left-button release over it,
// or Space while it has the focus, opens the popup at its bottom-left
// corner; each unit entered there replaces the field's value. GUI thread
// only; everything lives in the scope given.

#include <vector>

#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"
#include "ui/editor/ime.h"
#include "ui/expr/expr_quantity.h"
#include "ui/typeset/style.h"

namespace ui {

// The field's value, replaced whole on each entry; it starts as `initial`.
qt::State<std::vector<unitPartQ>> SetupUnitField(const qt::Widget& widget, const qt::Pkg& pkg,
                                                 const std::vector<unitPartQ>& initial,
                                                 const qt::State<Style>& style);

// SetupUnitField with its popup, for those that drive it (tests).
struct unitFieldParts {
  qt::State<std::vector<unitPartQ>> Value;
  IMEP Popup;
};
unitFieldParts setupUnitField(const qt::Widget& widget, const qt::Pkg& pkg,
                                                 const std::vector<unitPartQ>& initial,
                                                 const qt::State<Style>& style);

}  // namespace ui
