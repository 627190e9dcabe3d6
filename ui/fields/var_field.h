#pragma once
// The variable field: a plain widget of a form turned into a typeset
// expression, edited through the input popup of the method given (1 a
// variable, 2 a variable name). The popup opens at the field's bottom-left
// corner on a left-button press, on Space, and on any key it takes, which
// it then holds; while it is open the field shows a blank with the caret.
// GUI thread only; everything lives in the scope given.

#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"
#include "ui/editor/ime.h"
#include "ui/expr/expr.h"
#include "ui/typeset/style.h"

namespace ui {

// The field's value, replaced whole on each entry; it starts as `initial`.
// A widget that cannot take the keyboard focus panics "invalid argument".
qt::State<ExprP> SetupVarField(const qt::Widget& widget, const qt::Pkg& pkg, InputMethod method,
                               const ExprP& initial, const qt::State<Style>& style);

// SetupVarField with its popup, for those that drive it (tests).
struct varFieldParts {
  qt::State<ExprP> Value;
  IMEP Popup;
};
varFieldParts setupVarField(const qt::Widget& widget, const qt::Pkg& pkg, InputMethod method,
                            const ExprP& initial, const qt::State<Style>& style);

}  // namespace ui
