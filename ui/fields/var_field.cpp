/*
 * Turns a focusable widget into a display of one expression state that an input popup writes to.
 * Each submitted expression replaces the state, from which the typeset node, the minimum size and
 * the accessible text follow. Painting reads the finished node, or a shared blank with a caret
 * while the popup is visible. The handlers that show the popup and the one that runs on its hiding
 * ask for a repaint themselves, because visibility is no part of the state.
 */
#include "ui/fields/var_field.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "qt/derived_state.h"
#include "qt/on.h"
#include "qt/painter.h"
#include "qt/toolkit_constants.h"
#include "ui/expr/cursor.h"
#include "ui/fields/field_paint.h"
#include "ui/typeset/a11y.h"
#include "ui/typeset/a11y_tools.h"
#include "ui/typeset/background.h"
#include "ui/typeset/typesetting3.h"
#include "util/panic.h"

namespace ui {

namespace {

// The padding around the node: four line widths.
double fieldPadding(const Style& style) {
  return 4 * style.FontPalette.LineWidth;
}

// What the field shows while the popup is open: a blank with the caret on it.
struct blankView {
  ExprP blank = ExprBlank();
  // Built from the blank above, so `blank` has to stay declared first: members are initialised in
  // the order of their declaration.
  Cursors cursors = CollapsedCursors(Cursor{false, blank});
};

}  // namespace

varFieldParts setupVarField(const qt::Widget& widget, const qt::Pkg& pkg, InputMethod method,
                            const ExprP& initial, const qt::State<Style>& style) {
  // Without the focus the key handler below would never run, and typing could not open the popup.
  if (!widget.AcceptsFocus()) util::Panic("invalid argument");

  const qt::State<ExprP> expr = qt::UseState(initial, {}, pkg);
  const IMEP ime = CreateIME(method, nullptr, BelowWidgetP(widget), nullptr, style, widget, pkg);
  qt::On<ExprP>(ime->OnSubmit(), pkg, [expr](const ExprP& e) { expr.Set(e); });
  // The field shows the blank while the popup is open.
  ime->window.OnHide(pkg, [widget] { widget.Update(); });

  setupSimpleA11y(0, "変数エディター", widget, pkg,
                  qt::UseState1(expr, {}, pkg, [expr]() -> AltTextFn {
                    return [e = expr.peekValue()] { return ExprAltText(e, nullptr); };
                  }));

  const qt::State<NodeP> node = fieldNodeState(
      expr, style, widget, pkg, [](const ExprP& e) { return ExprToNode2(e, nullptr); });
  // Shared, because the paint handler outlives this call and its caret must point into the very
  // expression that was laid out.
  const auto blank = std::make_shared<const blankView>();
  const qt::State<NodeP> blankNode = qt::UseState1(style, widget, pkg, [style, blank] {
    NodeP n = ExprToNode2(blank->blank, nullptr);
    Layout(*n, style.peekValue().FontPalette);
    return n;
  });
  followNodeMinSize(node, widget, pkg, [style](const Node& n) {
    const double p = fieldPadding(style.peekValue());
    // With a line width of 1 the padding is 4: a node 30 wide asks for 38 and gets 50, one 600
    // wide gets 500.
    return std::pair(std::clamp(n.width + 2 * p, 50.0, 500.0),
                     std::clamp(n.height + 2 * p, 50.0, 250.0));
  });

  widget.OnPaint(pkg, [=](qt::Painter painter, double w, double h) {
    const Style& st = style.peekValue();
    const bool editing = ime->Visible();
    const Node& n = editing ? *blankNode.peekValue() : *node.peekValue();
    const EditorMarks marks{&blank->cursors};
    const double x = (w - n.width) / 2;
    const double y = (h - n.height) / 2;
    paintFieldNode(st, n, x, y, editing ? &marks : nullptr, painter, w, h);
    const double p = fieldPadding(st);
    // The node is centred, so x is the free space on each side. With padding 4 in a widget 100
    // wide, a node 96 wide leaves 2 and is masked; one 93 wide leaves 3.5, rounded up to 4, and is
    // not.
    const bool horizontal = p > std::ceil(x);
    const bool vertical = p > std::ceil(y);
    if (horizontal || vertical) drawOverflowMask(horizontal, vertical, painter, w, h);
  });

  const auto open = [ime, widget] {
    ime->Show();
    widget.Update();
  };
  widget.SetCursor(qt::TextC(), pkg);
  widget.OnMousePress(pkg, [ime, open](qt::MouseButton button, double, double) {
    if (button != qt::LeftButton()) return;
    ime->Clear();
    open();
  });
  widget.OnKeyPress(pkg, [ime, open](qt::Key key, qt::Modifiers modifiers, bool, char typed) {
    if (key == ' ' && modifiers.None()) {
      ime->Clear();
      open();
      return;
    }
    // No Clear on this path: Write has already put the key into the popup, and clearing now would
    // lose it.
    if (ime->Write(key, modifiers, typed)) open();
  });
  // Set up on a form already shown, it paints itself at once.
  widget.Update();
  return {expr, ime};
}

qt::State<ExprP> SetupVarField(const qt::Widget& widget, const qt::Pkg& pkg, InputMethod method,
                               const ExprP& initial, const qt::State<Style>& style) {
  return setupVarField(widget, pkg, method, initial, style).Value;
}

}  // namespace ui
