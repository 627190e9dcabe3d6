/*
 * Turns a plain widget into a small typeset control that shows a unit and changes it through a
 * popup menu. The unit State derives from the dimension State, and the laid-out node derives from
 * the unit and the style. Watchers on the node then resize the widget and prepare the menu actions
 * again. A conversion picked in the menu sets the unit State, so it runs through the same chain as
 * a change of dimension.
 */
#include "ui/unitconv/unitconv_button.h"

#include <algorithm>
#include <memory>

#include "ng/units/known_dimension.h"
#include "qt/derived_state.h"
#include "qt/menu.h"
#include "qt/painter.h"
#include "qt/round.h"
#include "qt/toolkit_constants.h"
#include "ui/compile/compile_quantity.h"
#include "ui/document/var_dim.h"
#include "ui/typeset/a11y.h"
#include "ui/typeset/a11y_tools.h"
#include "ui/typeset/background.h"
#include "ui/typeset/expr_nodemap.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/render.h"
#include "ui/typeset/typesetting2.h"
#include "ui/unitconv/unitconv_menu.h"

namespace ui {

namespace {

// The box the node is centred in.
qt::Extent boxOf(const Node& node) {
  // A node 30 wide and 60 high gets a box of 50 by 70: the minimum applies to the width, a margin
  // of 5 on each side to the height.
  return {std::max(50.0, node.width + 10), std::max(50.0, node.height + 10)};
}

}  // namespace

qt::State<ng::UnitMap> SetupUnitConvButton(const qt::Widget& widget, const qt::Pkg& pkg,
                                           const qt::State<ng::Dimension>& dimensionState,
                                           const ng::UnitMap& initUnit,
                                           const qt::State<Style>& style) {
  // The first value keeps the initial unit when it fits; every later change
  // of the dimension gives its default unit.
  auto first = std::make_shared<bool>(true);
  const qt::State<ng::UnitMap> unit =
      qt::UseState1(dimensionState, {}, pkg, [dimensionState, initUnit, first]() -> ng::UnitMap {
        const ng::Dimension d = dimensionState.Val();
        // The exchange clears the flag even when initUnit does not fit, so initUnit gets a single
        // chance.
        if (std::exchange(*first, false)) {
          const auto [own, ok] = dimension(initUnit);
          if (ok && own == d) return initUnit;
        }
        return ng::DimensionDefaultUnit(d);
      });

  const unitConvActions actions = createUnitConvActions(pkg);
  const qt::Menu menu = qt::CreateMenu("", pkg);
  menu.AddAction(actions.list());
  const auto open = [menu, widget] { menu.Popup(widget, 0, qt::Round(widget.Size().height)); };
  widget.OnMouseRelease(pkg, [open](qt::MouseButton button, double, double) {
    if (button == qt::LeftButton()) open();
  });
  widget.OnShortcut("Space Menu", 0, pkg, open);
  widget.SetCursor(qt::LinkC(), pkg);

  const qt::State<AltTextFn> spoken = qt::UseState1(unit, {}, pkg, [unit]() -> AltTextFn {
    return [parts = decompileUnit(unit.Val())] { return "単位 " + unitAltText(parts); };
  });
  setupSimpleA11y(0, "単位変換ボタン", widget, pkg, spoken);

  const qt::State<NodeP> node = qt::UseState2(unit, style, widget, pkg, [unit, style] {
    NodeP n = unitN(decompileUnit(unit.Val()));
    Layout(*n, style.Val().FontPalette);
    return n;
  });
  node.Watch(pkg, [node, widget] {
    const qt::Extent box = boxOf(*node.Val());
    widget.SetMinSize(qt::Round(box.width), qt::Round(box.height));
  });

  // One preparation of the actions at a time, for the unit shown.
  auto current = std::make_shared<qt::CreatedPkg>(qt::CreateSubpkg(pkg));
  node.Watch(pkg, [=] {
    // The old scope must go before the new preparation, or a trigger would still reach handlers
    // connected for the previous unit.
    current->dispose();
    *current = qt::CreateSubpkg(pkg);
    const NodeP n = node.Val();
    const qt::Extent box = boxOf(*n);
    // These offsets equal the paint handler's centring while the widget has the size of its box,
    // so menus open beside the node as drawn.
    setupUnitConvActions(unit.Val(), actions, NodeGeometry{n, 0, 0}, (box.width - n->width) / 2,
                         (box.height - n->height) / 2, widget, style, current->pkg,
                         [unit](const ng::UnitMap& u) { unit.Set(u); });
  });

  widget.OnPaint(pkg, [node, style](qt::Painter painter, double w, double h) {
    const Style& s = style.Val();
    const Node& n = *node.Val();
    drawBackground(s, painter, w, h);
    auto [scope, dispose] = qt::CreatePkg();
    painter.SetStrokeColor({0, 0, 0, 0}, scope);
    Render(n, (w - n.width) / 2, (h - n.height) / 2, nullptr, s, painter, w, h);
    dispose();
  });
  return unit;
}

}  // namespace ui
