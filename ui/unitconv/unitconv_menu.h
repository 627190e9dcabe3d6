#pragma once
// The five unit conversion actions of a numeric result or a graph axis:
// basic conversion, partial conversion, dimensionless conversion, split or
// merge, and a custom unit typed in the unit input popup. They are made once
// per menu owner and prepared again for every unit: each then opens a menu
// of that unit's options (unitconv.h) beside the thing whose unit changes,
// the target rectangle. A preparation lives in the scope given to it; the
// caller disposes that scope before preparing again, so that no menu of an
// earlier preparation calls its old callback. GUI thread only.

#include <functional>
#include <optional>
#include <vector>

#include "ng/units/unit.h"
#include "qt/action.h"
#include "qt/menu.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"
#include "ui/editor/ime.h"
#include "ui/typeset/expr_nodemap.h"
#include "ui/typeset/style.h"
#include "ui/unitconv/unitconv.h"

namespace ui {

struct unitConvActions {
  qt::Action basic;       // "単位変換..."
  qt::Action partial;     // "単位変換（部分）..."
  qt::Action dimOne;      // "単位変換（無次元）..."
  qt::Action splitMerge;  // "単位変換（分割・結合）..."
  qt::Action custom;      // "単位変換（カスタム）"

  // In menu order.
  std::vector<qt::Action> list() const { return {basic, partial, dimOne, splitMerge, custom}; }
};

// No icons, no shortcuts; deleted with the scope.
unitConvActions createUnitConvActions(const qt::Pkg& pkg);

// Receives the unit the user chose.
using unitConvCallback = std::function<void(const ng::UnitMap&)>;

struct unitConvMenu {
  qt::Menu menu;
  // The entry of the anchor option, which the menu opens at; none when the
  // anchor lies past the list.
  std::optional<qt::Action> anchor;
};

// One entry per option, in order, each calling back with its unit. Absent
// options are "invalid argument".
unitConvMenu createUnitConvMenu(const std::optional<convOpts>& opts, const qt::Pkg& pkg,
                                unitConvCallback cb);

// What one preparation made, for whoever wants to look at it: the option
// menus of the enabled actions, the partial menu with one option menu per
// entry, and the custom unit popup (made at the custom action's first
// trigger: loading a popup costs far more than the rest of a preparation).
struct preparedUnitConv {
  std::optional<unitConvMenu> basic, dimOne, splitMerge;
  std::optional<qt::Menu> partial;
  std::vector<qt::Action> partialEntries;  // the partial menu's entries
  std::vector<unitConvMenu> partialMenus;  // and the option menu of each
  std::shared_ptr<IMEP> custom;  // null while the custom action is disabled
};

// Enables each action that has options for u and connects it, in the scope,
// to open its menu for the target rectangle: the node at (x + dx, y + dy) of
// the widget. A menu with an anchor opens with the anchor's entry at
// (R + s, B) (R, B the rectangle's right and bottom edges, s the style's
// ContextMenuSpacing); one without ends s below the rectangle's bottom, its
// left edge at R + s. The partial menu opens at (L, B + s); the custom popup
// at (R, T).
preparedUnitConv setupUnitConvActions(const ng::UnitMap& u, const unitConvActions& actions,
                                      const NodeGeometry& target, double dx, double dy,
                                      const qt::Widget& widget, const qt::State<Style>& style,
                                      const qt::Pkg& pkg, unitConvCallback cb);

// The custom popup's verdict on a typed unit-only quantity, for the unit u
// being converted: a unit that does not compile is refused with its compile
// error, the same unit with "同じ単位", one whose dimension cannot be
// determined with "変換できない単位", one of another dimension with
// "次元が異なる単位".
validationResult customUnitValidation(const ng::UnitMap& u, const ExprP& candidate);

}  // namespace ui
