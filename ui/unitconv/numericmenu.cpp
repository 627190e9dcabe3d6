/*
 * Builds one reusable menu and rewires it for each numeric result it opens on. The shorter
 * overload reads value and Element from the node and forwards to the longer one, which ends the
 * previous opening's sub-scope, connects the actions in a new one and only then shows the menu.
 */
#include "ui/unitconv/numericmenu.h"

#include <utility>

#include "qt/round.h"
#include "qt/text_services.h"
#include "util/panic.h"
#include "ui/expr/expr_text.h"
#include "ui/response/node_result.h"

namespace ui {

NumericMenu CreateNumericMenu(const qt::Pkg& pkg, changeUnitFn changeUnit) {
  NumericMenu m;
  m.context = pkg;
  // The pointer is set here once and holds an empty optional until the first opening, so Popup
  // tests only the optional.
  m.disposeCurrent = std::make_shared<std::optional<qt::PkgDispose>>();
  m.copy = qt::CreateAction("edit-copy", "コピー", "", 0, pkg);
  m.unitConv = createUnitConvActions(pkg);
  m.menu = qt::CreateMenu("", pkg);
  m.menu.AddAction(m.copy);
  m.menu.AddSeparator();
  m.menu.AddAction(m.unitConv.list());
  m.changeUnit = std::move(changeUnit);
  m.prepared = std::make_shared<preparedUnitConv>();
  return m;
}

numericResult numericResultOf(const Node& node) {
  return {numericValueOf(node), elementOf(node)};
}

bool NumericMenu::Popup(const NodeGeometry& node, const qt::State<Style>& style,
                        const Scroll& scroll, const Pad& pad, const qt::Widget& widget) const {
  util::Assert(node.node != nullptr, "invalid argument");
  return Popup(node, numericResultOf(*node.node), style, scroll, pad, widget);
}

bool NumericMenu::Popup(const NodeGeometry& node, const numericResult& result,
                        const qt::State<Style>& style, const Scroll& scroll, const Pad& pad,
                        const qt::Widget& widget) const {
  // Refusing comes before the disposal, so a rejected result leaves the previous opening
  // connected.
  if (!result.value || result.value->Exception.Any()) return false;

  if (*disposeCurrent) (**disposeCurrent)();
  const qt::CreatedPkg opening = qt::CreateSubpkg(context);
  *disposeCurrent = opening.dispose;

  // The expression is captured, not the geometry; its text is made only when the action triggers.
  copy.OnTrigger(opening.pkg, [e = node.node->exprInfo.expr] { qt::ClipboardWriteText(exprS(e)); });

  // With pad.left 10 and scroll.x 30, dx is -20, so a node at x 100 opens its menu at x 80.
  const double dx = pad.left - scroll.x, dy = pad.top - scroll.y;
  // A value without a fixed unit (the literal 0) has nothing to convert:
  // every conversion stays disabled.
  if (const ng::Unit& unit = result.value->Unit) {
    *prepared = setupUnitConvActions(
        *unit, unitConv, node, dx, dy, widget, style, opening.pkg,
        [change = changeUnit, element = result.element](const ng::UnitMap& u) {
          change(element, u);
        });
  } else {
    for (const qt::Action& a : unitConv.list()) a.SetEnabled(false);
    *prepared = {};
  }

  const double s = style.Val().ContextMenuSpacing;
  menu.PopupAtAction(copy, widget, qt::Round(node.x + dx),
                     qt::Round(node.y + node.node->height + s + dy));
  return true;
}

}  // namespace ui
