/*
 * Turns a widget into a field that shows a unit and opens an input method at its place for
 * editing. A submitted expression is decoded into unit parts that replace the shared state, from
 * which the alternative text, the node, the minimum size and the painting follow.
 */
#include "ui/fields/unit_field.h"

#include <algorithm>
#include <string>

#include "qt/derived_state.h"
#include "qt/on.h"
#include "qt/painter.h"
#include "qt/placement.h"
#include "qt/toolkit_constants.h"
#include "ui/editor/ime.h"
#include "ui/fields/field_paint.h"
#include "ui/quantity/quantity_unit.h"
#include "ui/typeset/a11y.h"
#include "ui/typeset/a11y_tools.h"
#include "ui/typeset/typesetting2.h"
#include "util/panic.h"

namespace ui {

namespace {

// The input method for units.
constexpr InputMethod kUnitMethod = 3;

}  // namespace

unitFieldParts setupUnitField(const qt::Widget& widget, const qt::Pkg& pkg,
                              const std::vector<unitPartQ>& initial,
                              const qt::State<Style>& style) {
  const qt::State<std::vector<unitPartQ>> parts = qt::UseState(initial, {}, pkg);
  const IMEP ime = CreateIME(kUnitMethod, nullptr, nullptr, nullptr, style, widget, pkg);
  qt::On<ExprP>(ime->OnSubmit(), pkg, [parts](const ExprP& e) {
    // Decoding comes before Set, so an expression that does not decode as a unit panics and leaves
    // the state as it was.
    auto [submitted, ok] = decodeUnitFromQtyExpr2(e);
    if (!ok) util::Panic("invalid argument");
    parts.Set(std::move(submitted));
  });

  const auto open = [ime, widget] {
    // Cleared before each showing, so the editor does not start from an earlier entry. The screen
    // rectangle is worked out at this point because the widget may have moved or been resized
    // since setup.
    ime->Clear();
    const qt::Extent size = widget.Size();
    ime->ShowAt(qt::ScreenRectOf(widget, {0, 0, size.width, size.height}));
  };
  widget.OnMouseRelease(pkg, [widget, open](qt::MouseButton button, double x, double y) {
    const qt::Extent size = widget.Size();
    if (button != qt::LeftButton() || x < 0 || y < 0 || x >= size.width || y >= size.height)
      return;
    open();
  });
  widget.OnShortcut("Space", 0, pkg, open);
  widget.SetCursor(qt::TextC(), pkg);

  setupSimpleA11y(0, "単位エディター", widget, pkg,
                  qt::UseState1(parts, {}, pkg, [parts]() -> AltTextFn {
                    return [p = parts.peekValue()] { return "単位 " + unitAltText(p); };
                  }));

  const qt::State<NodeP> node = fieldNodeState(
      parts, style, widget, pkg, [](const std::vector<unitPartQ>& p) { return unitN(p); });
  followNodeMinSize(node, widget, pkg, [](const Node& n) {
    // A node 40 wide and 10 high asks for 60 by 40: the width gains 20, while the height, 30 with
    // its margin, is raised to the floor.
    return std::pair(std::max(50.0, n.width + 20), std::max(40.0, n.height + 20));
  });
  widget.OnPaint(pkg, [style, node](qt::Painter painter, double w, double h) {
    const Node& n = *node.peekValue();
    // Centres the node: in a widget 60 wide, a node of 40 starts at x = 10, half of the 20 added
    // to the minimum size.
    paintFieldNode(style.peekValue(), n, (w - n.width) / 2, (h - n.height) / 2, nullptr, painter,
                   w, h);
  });
  // Set up on a form already shown, it paints itself at once.
  widget.Update();
  return {parts, ime};
}

qt::State<std::vector<unitPartQ>> SetupUnitField(const qt::Widget& widget, const qt::Pkg& pkg,
                                                 const std::vector<unitPartQ>& initial,
                                                 const qt::State<Style>& style) {
  return setupUnitField(widget, pkg, initial, style).Value;
}

}  // namespace ui
