#pragma once
// The dialog that edits one function of a graph window: a structural
// editor for the function, the line style, the colour, the visibility and
// the description. A popup, made once per build of the window and set up
// again for every item edit; Close, Return and Enter hide it.
// GUI thread only.

#include <string>

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget_record.h"
#include "qt/window.h"
#include "ui/document/data_graph.h"
#include "ui/typeset/highlight.h"
#include "ui/typeset/style.h"

namespace ui {

struct GraphItemWidgets {
  qt::Widget Function;
  qt::ComboBox LineStyle;
  qt::Widget Color;
  qt::CheckBox Visible;
  qt::LineEdit Description;
  qt::PushButton Close;
};
ZENTRIVO_WIDGET_RECORD(GraphItemWidgets, Function, LineStyle, Color, Visible, Description, Close)

struct GraphItemWindow {
  qt::Window<GraphItemWidgets> Window;
};

GraphItemWindow CreateGraphItemWindow(const qt::Pkg& pkg);

// The entry of the line-style box for a stored style: an unknown text is
// the solid entry, as the drawing strokes it.
int lineStyleIndex(const LineStyle& style);
LineStyle lineStyleOfIndex(int index);

// Fills the dialog for one item edit in its scope; the State returned
// follows every control.
qt::State<GraphItem> Setup(const GraphItemWindow& window, const ExprP& function,
                           const LineStyle& lineStyle, util::Color color, bool hidden,
                           const std::string& description,
                           const qt::State<HighlightMap>& highlights,
                           const qt::State<Style>& style, const qt::Pkg& pkg);

}  // namespace ui
