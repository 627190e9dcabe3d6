#pragma once
// What the typeset fields share: their node laid out with the style's
// fonts, and their minimum size following it.

#include <algorithm>

#include "qt/derived_state.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"
#include "qt/painter.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/render.h"
#include "ui/typeset/style.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

// The node `make` builds from the value, laid out, recomputed when the
// value or the style changes; the widget repaints after each change.
template <class T, class F>
qt::State<NodeP> fieldNodeState(const qt::State<T>& value, const qt::State<Style>& style,
                                const qt::Widget& widget, const qt::Pkg& pkg, F make) {
  return qt::UseState2(value, style, widget, pkg, [value, style, make] {
    NodeP n = make(value.peekValue());
    Layout(*n, style.peekValue().FontPalette);
    return n;
  });
}

// Sets the widget's minimum size to size(node) now and after each change of
// the node.
template <class F>
void followNodeMinSize(const qt::State<NodeP>& node, const qt::Widget& widget,
                       const qt::Pkg& pkg, F size) {
  node.Watch(pkg, [node, widget, size] {
    const auto [w, h] = size(*node.peekValue());
    widget.SetMinSize(w, h);
  });
}

// Paints the background, then the node with its top-left corner at (x, y)
// and the pen cleared to the colour of four zeros, as the typesetter
// expects, for the duration of the paint.
void paintFieldNode(const Style& style, const Node& node, double x, double y,
                    const EditorMarks* marks, qt::Painter painter, double width, double height);

}  // namespace ui
