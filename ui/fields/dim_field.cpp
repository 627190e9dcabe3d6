/*
 * Turns a plain widget into a field that shows a typeset dimension and changes it through a menu
 * or a separate window. Menu actions and the window both write to one state; the alternative text,
 * the laid-out node, the minimum size and the painting derive from it. Handlers are registered in
 * the field's scope, whereas each window gets a sub-scope that is disposed when the window hides.
 */
#include "ui/fields/dim_field.h"

#include <algorithm>
#include <utility>

#include "ng/units/known_dimension.h"
#include "qt/derived_state.h"
#include "qt/menu.h"
#include "qt/painter.h"
#include "qt/placement.h"
#include "qt/round.h"
#include "qt/toolkit_constants.h"
#include "ui/document/var_dim.h"
#include "ui/fields/field_paint.h"
#include "ui/fields/win_dimension.h"
#include "ui/typeset/a11y_tools.h"

namespace ui {

std::vector<qt::Action> createDimActions(const qt::Pkg& pkg,
                                         std::function<void(const ng::Dimension&)> set) {
  std::vector<qt::Action> actions;
  for (const auto& [description, d] : ng::KnownDimensions()) {
    const qt::Action a = qt::CreateAction("", description, "", 0, pkg);
    // The copy d = d gives each handler its own dimension, as the loop variable is gone by the
    // time an action triggers.
    a.OnTrigger(pkg, [set, d = d] { set(d); });
    actions.push_back(a);
  }
  return actions;
}

namespace {

// Opens the dimension window on the field's value, placed as asked, for as
// long as it stays shown.
void openDimWindow(const qt::Widget& widget, const qt::Pkg& pkg, DimFieldPopupPosition position,
                   const qt::State<ng::Dimension>& value,
                   const std::shared_ptr<std::optional<DimWindow>>& open) {
  const auto [sub, dispose] = qt::CreateSubpkg(pkg);
  const DimWindow w = CreateDimWindow(value.Val(), sub);
  *open = w;
  // Clears the shared slot only if it still holds this window. If a second window was opened
  // meanwhile, the slot holds that one, and hiding the first must not erase it.
  sub.push([open, ptr = w.Window.ptr] {
    if (*open && (*open)->Window.ptr == ptr) open->reset();
  });
  w.Dimension.OnTxnFinish(sub, [value, d = w.Dimension] { value.Set(d.Val()); });
  const qt::Extent field = widget.Size();
  const qt::Rect anchor = qt::ScreenRectOf(widget, {0, 0, field.width, field.height});
  if (position == kDimPopupAbove) {
    // Right edges aligned.
    qt::MoveBeside(w.Window, anchor, qt::PopupSide::Above, 0, true);
  } else if (position == kDimPopupBelow) {
    qt::MoveBeside(w.Window, anchor, qt::PopupSide::Below);
  }
  w.Window.Show();
  w.Window.OnHide(sub, dispose);
}

}  // namespace

dimFieldParts setupDimField(const qt::Widget& widget, const qt::Pkg& pkg, const DimField& field) {
  const qt::State<ng::Dimension> value = qt::UseState(field.InitDim, {}, pkg);
  const qt::State<ui::Style> style = field.Style;

  const qt::Menu choose = qt::CreateMenu("次元を選ぶ...", pkg);
  choose.AddAction(createDimActions(pkg, [value](const ng::Dimension& d) { value.Set(d); }));
  const qt::Action custom = qt::CreateAction("", "カスタム...", "", 0, pkg);
  const auto open = std::make_shared<std::optional<DimWindow>>();
  custom.OnTrigger(pkg, [widget, pkg, position = field.PopupPos, value, open] {
    openDimWindow(widget, pkg, position, value, open);
  });
  const qt::Menu menu = qt::CreateMenu("", pkg);
  menu.AddMenu(choose);
  menu.AddAction(custom);

  const auto popup = [menu, widget] { menu.Popup(widget, 0, qt::Round(widget.Size().height)); };
  widget.OnMouseRelease(pkg, [widget, popup](qt::MouseButton button, double x, double y) {
    const qt::Extent size = widget.Size();
    // A release can arrive with the pointer outside the widget, so the position is checked. The
    // range is half-open: at a width of 150, x = 149.5 opens the menu and x = 150 does not.
    if (button != qt::LeftButton() || x < 0 || y < 0 || x >= size.width || y >= size.height)
      return;
    popup();
  });
  widget.OnShortcut("Space Menu", 0, pkg, popup);
  widget.SetCursor(qt::LinkC(), pkg);

  setupSimpleA11y(0, "次元切り替えボタン", widget, pkg,
                  qt::UseState1(value, {}, pkg, [value]() -> AltTextFn {
                    // d is a copy held by the returned function, which therefore describes that
                    // value even if it is called later.
                    return [d = value.peekValue()] { return dimensionAltText(d); };
                  }));

  const qt::State<NodeP> node = fieldNodeState(
      value, style, widget, pkg, [](const ng::Dimension& d) { return dimensionN(d); });
  // 150 wide at least, and wider where the node and its margin of 5 on
  // each side need it: a field narrower than its text cut off the closing
  // bracket of the description.
  followNodeMinSize(node, widget, pkg, [](const Node& n) {
    // A node 100 wide keeps the floor of 150; one 200 wide asks for 210.
    return std::pair(std::max(150.0, n.width + 10), n.height + 10);
  });
  widget.OnPaint(pkg, [style, node](qt::Painter painter, double w, double h) {
    // The offset of 5 is half of the 10 added to the minimum size, so the two have to change
    // together.
    paintFieldNode(style.peekValue(), *node.peekValue(), 5, 5, nullptr, painter, w, h);
  });
  // Set up on a form already shown, it paints itself at once.
  widget.Update();
  return {value, menu, open};
}

qt::State<ng::Dimension> SetupDimField(const qt::Widget& widget, const qt::Pkg& pkg,
                                       const DimField& field) {
  return setupDimField(widget, pkg, field).Value;
}

}  // namespace ui
