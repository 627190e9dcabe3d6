#pragma once
// The dimension field: a plain widget of a form turned into a typeset
// dimension, chosen from a menu of the known dimensions or set in the
// dimension window ("カスタム..."). A left-button release over it, Space and
// the context-menu key (or Shift+F10) open the menu at its bottom-left
// corner. GUI thread only; everything lives in the scope given.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ng/units/dimension.h"
#include "qt/action.h"
#include "qt/menu.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"
#include "ui/fields/win_dimension.h"
#include "ui/typeset/style.h"

namespace ui {

// Where the dimension window opens: 0 just above the field, right edges
// aligned; 1 just below it, left edges aligned; any other value where the
// toolkit puts it.
using DimFieldPopupPosition = int;
inline constexpr DimFieldPopupPosition kDimPopupAbove = 0;
inline constexpr DimFieldPopupPosition kDimPopupBelow = 1;

struct DimField {
  ng::Dimension InitDim;
  DimFieldPopupPosition PopupPos = kDimPopupAbove;
  qt::State<ui::Style> Style;
};

// One action per known dimension, in table order, titled with its
// description; triggering one calls `set` with its dimension.
std::vector<qt::Action> createDimActions(const qt::Pkg& pkg,
                                         std::function<void(const ng::Dimension&)> set);

// The field's value, replaced whole on each choice; it starts as InitDim.
// The dimension window of "カスタム..." is built afresh at each opening, in a
// scope of its own that ends when the window hides; while it is open each
// of its changes is copied into the field.
qt::State<ng::Dimension> SetupDimField(const qt::Widget& widget, const qt::Pkg& pkg,
                                       const DimField& field);

// SetupDimField with its menu, for those that drive it (tests).
struct dimFieldParts {
  qt::State<ng::Dimension> Value;
  qt::Menu Menu;
  // The dimension window while one is open from the field.
  std::shared_ptr<std::optional<DimWindow>> Custom;
};
dimFieldParts setupDimField(const qt::Widget& widget, const qt::Pkg& pkg, const DimField& field);

}  // namespace ui
