/*
 * Turns a content State and a style State into a painted, scrollable widget. Two derived States
 * feed the view, the laid-out node and the field margins, and the scroll model clamps the offset
 * after a transaction of either or a resize. Each paint draws the node at that offset, then the
 * bars, and records where the bars lie. Presses and drags afterwards read that record, so the
 * handlers share it.
 */
#include "ui/editor/nodeview.h"

#include <memory>

#include "qt/derived_state.h"
#include "qt/on.h"
#include "qt/painter.h"
#include "ui/editor/drag.h"
#include "ui/editor/scroll.h"
#include "ui/typeset/background.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/render.h"
#include "util/panic.h"

namespace ui {

NodeAlt EmptyNodeAlt() {
  return {EmptyN(), emptyAltText};
}

void SetupNodeView(const qt::Widget& widget, const qt::Pkg& pkg, std::string_view name,
                   const qt::State<NodeAlt>& content, const qt::State<Style>& style) {
  if (!widget.AcceptsFocus()) util::Panic("invalid argument");

  const qt::State<AltTextFn> spoken = qt::UseState1(content, {}, pkg, [content]() -> AltTextFn {
    const AltTextFn& f = content.peekValue().AltText;
    return f ? f : AltTextFn(emptyAltText);
  });
  setupSimpleA11y(1, name, widget, pkg, spoken);

  // Layout runs inside the derivation, so whoever reads this State gets a node that is already
  // laid out.
  const qt::State<NodeP> node = qt::UseState2(content, style, widget, pkg, [content, style] {
    NodeP n = content.peekValue().Node;
    if (!n) n = EmptyN();
    Layout(*n, style.peekValue().FontPalette);
    return n;
  });
  const qt::State<Pad> pad =
      qt::UseState1(style, widget, pkg, [style] { return style.peekValue().FieldPad; });
  const ScrollView view{widget, node, pad, qt::UseState<Scroll>({}, widget, pkg)};
  // Null cursor States: with no caret to follow, only the clamping is set up.
  scrollInit(view, {}, {}, pkg);
  // Shared by the paint, press and drag handlers, which outlive this call.
  const auto geometry = std::make_shared<scrollbarGeometry>();

  widget.OnPaint(pkg, [view, style, geometry](qt::Painter painter, double w, double h) {
    const Style& st = style.peekValue();
    const Node& root = *view.root.peekValue();
    const Scroll& scroll = view.scroll.peekValue();
    const Pad& margins = view.pad.peekValue();
    drawBackground(st, painter, w, h);
    {
      // The stroke colour gets a scope of its own, closed before the bars set theirs.
      auto [scope, dispose] = qt::CreatePkg();
      painter.SetStrokeColor({0, 0, 0, 0}, scope);
      const qt::Point at = nodeOffset(scroll, margins);
      Render(root, at.x, at.y, nullptr, st, painter, w, h);
      dispose();
    }
    drawScrollbars(scroll, &root, margins, st, *geometry, painter, w, h);
  });
  widget.OnMousePress(pkg, [view, geometry](qt::MouseButton button, double x, double y) {
    pressScrollbarTrack(button, x, y, *geometry, view);
  });
  qt::On<qt::DragEvent<snapshot>>(drag1(widget, view.scroll, view.pad, geometry), pkg,
                                  [view](const qt::DragEvent<snapshot>& d) {
                                    dragScrollbar(d.PressPoint, d.MovePoint, d.PressData.sg, view);
                                  });
  widget.OnWheel(pkg, [view](double dx, double dy) { scrollByWheel(dx, dy, view); });
  widget.OnKeyPress(pkg, [view](qt::Key key, qt::Modifiers modifiers, bool, char) {
    scrollByKey(key, modifiers, view);
  });
}

}  // namespace ui
