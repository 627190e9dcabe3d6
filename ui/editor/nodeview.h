#pragma once
// A read-only, scrollable view of one display node with its spoken text: no
// cursor, no selection, no actions. Shows what stands in place of a result
// (messages, the loading and cancelled states, or nothing). GUI thread only.

#include <string_view>

#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"
#include "ui/typeset/a11y_tools.h"
#include "ui/typeset/style.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

// What the view shows and says; the caller replaces it whole.
struct NodeAlt {
  NodeP Node;
  AltTextFn AltText;
};

// An empty node that says nothing.
NodeAlt EmptyNodeAlt();

// Takes over the widget's painting, keys, wheel and mouse until the scope is
// disposed: the node, laid out with the style's fonts whenever it or the
// style changes, drawn inside the style's field margins and scrolled by
// wheel, PageUp and PageDown (Shift or Alt: sideways) and the painted bars.
// The accessible name is the buddy label's text and `name`; Shift pressed
// twice announces the spoken text to a screen reader. The widget must take
// keyboard focus, else a programming error.
void SetupNodeView(const qt::Widget& widget, const qt::Pkg& pkg, std::string_view name,
                   const qt::State<NodeAlt>& content, const qt::State<Style>& style);

}  // namespace ui
