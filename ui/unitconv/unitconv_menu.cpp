/*
 * Builds the conversion menus for a unit and connects them to a fixed set of actions. A
 * preparation asks for the options of each kind of conversion, disables an action that has none,
 * and gives the others a trigger handler that opens a menu beside the target rectangle. Whether
 * the unit comes from a menu entry or from the custom input popup, it ends in the same callback.
 * Handlers, menus and popup belong to the scope passed in, while the actions may outlive it and be
 * prepared again.
 */
#include "ui/unitconv/unitconv_menu.h"

#include <utility>

#include "qt/on.h"
#include "qt/placement.h"
#include "qt/round.h"
#include "ui/compile/compile_error.h"
#include "ui/compile/compile_quantity.h"
#include "ui/document/var_dim.h"
#include "ui/eval/compile_error_message.h"
#include "ui/eval/message.h"
#include "ui/quantity/quantity_unit.h"
#include "util/panic.h"

namespace ui {

unitConvActions createUnitConvActions(const qt::Pkg& pkg) {
  const auto make = [&](std::string_view text) { return qt::CreateAction("", text, "", 0, pkg); };
  return {
      .basic = make("単位変換..."),
      .partial = make("単位変換（部分）..."),
      .dimOne = make("単位変換（無次元）..."),
      .splitMerge = make("単位変換（分割・結合）..."),
      .custom = make("単位変換（カスタム）"),
  };
}

unitConvMenu createUnitConvMenu(const std::optional<convOpts>& opts, const qt::Pkg& pkg,
                                unitConvCallback cb) {
  if (!opts) util::Panic("invalid argument");
  unitConvMenu m{qt::CreateMenu("", pkg), std::nullopt};
  for (std::size_t i = 0; i < opts->list.size(); ++i) {
    const convOpt& o = opts->list[i];
    const qt::Action a = qt::CreateAction("", o.title, "", 0, pkg);
    // The handler holds its own copy of the unit, because opts may be gone by the time the entry
    // is triggered.
    a.OnTrigger(pkg, [cb, unit = o.unit] { cb(unit); });
    m.menu.AddAction(a);
    // An anchor index equal to or beyond the list size matches no entry and leaves m.anchor empty.
    if (i == opts->anchor) m.anchor = a;
  }
  return m;
}

namespace {

// The rectangle of the node in the widget's coordinates.
struct targetRect {
  double L, T, R, B;
};

targetRect rectOf(const NodeGeometry& g, double dx, double dy) {
  const double L = g.x + dx, T = g.y + dy;
  return {L, T, L + g.node->width, T + g.node->height};
}

double spacing(const qt::State<Style>& style) {
  return style.Val().ContextMenuSpacing;
}

// Beside the rectangle's right edge: the anchor's entry at its bottom, or
// else the whole menu ending s below it.
void openBeside(const unitConvMenu& m, const targetRect& r, double s, const qt::Widget& widget) {
  const double x = qt::Round(r.R + s);
  if (m.anchor) {
    m.menu.PopupAtAction(*m.anchor, widget, x, qt::Round(r.B));
  } else {
    // Popup takes the menu's top, so the height is subtracted: with B = 100, s = 8 and a menu 60
    // high, the top is 48 and the bottom 108.
    m.menu.Popup(widget, x, qt::Round(r.B + s - m.menu.SizeHint().height));
  }
}

// Enables the action for present options and opens their menu on trigger.
std::optional<unitConvMenu> prepareOptions(const qt::Action& action,
                                           const std::optional<convOpts>& opts,
                                           const targetRect& r, const qt::Widget& widget,
                                           const qt::State<Style>& style, const qt::Pkg& pkg,
                                           const unitConvCallback& cb) {
  action.SetEnabled(opts.has_value());
  if (!opts) return std::nullopt;
  unitConvMenu m = createUnitConvMenu(opts, pkg, cb);
  // The rectangle is fixed at preparation, but the spacing is read at the trigger and so follows a
  // later style change.
  action.OnTrigger(pkg, [m, r, widget, style] { openBeside(m, r, spacing(style), widget); });
  return m;
}

}  // namespace

validationResult customUnitValidation(const ng::UnitMap& u, const ExprP& candidate) {
  const auto reject = [](MessageP msg) { return validationResult{false, std::move(msg)}; };
  const auto [parts, ok] = decodeUnitFromQtyExpr2(candidate);
  if (!ok) return reject(ErrorMessagePreset().Msg("変換できない単位"));
  quantityCompileError error;
  const ng::UnitMap unit = compileUnit(parts, error);
  if (error.failed()) return reject(quantityErrorMessage(error.type, error.unitKey));
  // Tested before the dimension, so an unchanged unit gets this message even when its dimension
  // cannot be determined.
  if (ng::UnitIdentical(unit, u)) return reject(ErrorMessagePreset().Msg("同じ単位"));
  const auto [d, known] = dimension(unit);
  if (!known) return reject(ErrorMessagePreset().Msg("変換できない単位"));
  const auto [du, knownU] = dimension(u);
  // When u itself has no known dimension, no candidate can match and the last message applies.
  if (knownU && d == du) return {true, nullptr};
  return reject(ErrorMessagePreset().Msg("次元が異なる単位"));
}

preparedUnitConv setupUnitConvActions(const ng::UnitMap& u, const unitConvActions& actions,
                                      const NodeGeometry& target, double dx, double dy,
                                      const qt::Widget& widget, const qt::State<Style>& style,
                                      const qt::Pkg& pkg, unitConvCallback cb) {
  const targetRect r = rectOf(target, dx, dy);
  preparedUnitConv p;
  p.basic = prepareOptions(actions.basic, getConvOpts(u), r, widget, style, pkg, cb);
  p.dimOne = prepareOptions(actions.dimOne, getDimOneConvOpts(u), r, widget, style, pkg, cb);
  p.splitMerge =
      prepareOptions(actions.splitMerge, getSplitMergeConvOpts(u), r, widget, style, pkg, cb);

  const std::optional<partialConvOpts> partial = getPartialConvOpts(u);
  actions.partial.SetEnabled(partial.has_value());
  if (partial) {
    const qt::Menu menu = qt::CreateMenu("", pkg);
    for (const partialConvOpt& entry : partial->list) {
      const qt::Action a = qt::CreateAction("", entry.title + "...", "", 0, pkg);
      menu.AddAction(a);
      p.partialEntries.push_back(a);
      // prepareOptions yields a menu only for present options, so the dereference relies on each
      // partial entry having them. Both vectors grow together: partialMenus[i] belongs to
      // partialEntries[i].
      p.partialMenus.push_back(*prepareOptions(a, entry.opts, r, widget, style, pkg, cb));
    }
    actions.partial.OnTrigger(pkg, [menu, r, widget, style] {
      menu.Popup(widget, qt::Round(r.L), qt::Round(r.B + spacing(style)));
    });
    p.partial = menu;
  }

  const bool known = dimension(u).second;
  actions.custom.SetEnabled(known);
  if (known) {
    // An empty holder shared by the handler and the returned record, so the popup made at the
    // first trigger becomes visible through p.custom too.
    auto custom = std::make_shared<IMEP>();
    actions.custom.OnTrigger(pkg, [custom, u, r, widget, style, pkg, cb] {
      if (!*custom) {
        *custom = CreateIME(
            3, {}, {}, [u](const ExprP& e) { return customUnitValidation(u, e); }, style, widget,
            pkg);
        qt::On<ExprP>((*custom)->OnSubmit(), pkg, [cb](const ExprP& e) {
          quantityCompileError error;
          const ng::UnitMap unit = compileUnit(decodeUnitFromQtyExpr(e), error);
          // Relies on the popup submitting only what customUnitValidation accepted, which includes
          // compiling without an error.
          util::Assert(!error.failed());
          cb(unit);
        });
      }
      const IMEP& ime = *custom;
      // The popup is reused by later triggers of this preparation and would otherwise still hold
      // the earlier input.
      ime->Clear();
      // Beside the node's top-right corner.
      ime->ShowAt(qt::ScreenRectOf(widget, {r.R, r.T, 0, 0}));
    });
    p.custom = custom;
  }
  return p;
}

}  // namespace ui
