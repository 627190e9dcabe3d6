#pragma once
// The graph window's options dialog: line width, canvas colour, axis and
// grid. Application-modal; its State follows every control at once (there
// is no Cancel) and the window commits each change as one undo step.
// GUI thread only.

#include "qt/action.h"
#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget_record.h"
#include "qt/window.h"
#include "ui/document/data_graph.h"

namespace ui {

struct GraphConfigWidgets {
  qt::SpinBox LineWidth;
  qt::Widget BackgroundColor;
  qt::CheckBox ShowAxis;
  qt::CheckBox ShowGrid;
  qt::PushButton Close;
};
ZENTRIVO_WIDGET_RECORD(GraphConfigWidgets, LineWidth, BackgroundColor, ShowAxis, ShowGrid, Close)

struct GraphConfigWindow {
  qt::Window<GraphConfigWidgets> Window;
  qt::State<GraphConfig> Config;
};

// A hidden dialog showing the stored options; Close, Return, Enter, Ctrl+W
// and Escape hide it.
GraphConfigWindow CreateGraphConfigWindow(std::int32_t lineWidth, util::Color backgroundColor,
                                          bool showAxis, bool showGrid, const qt::Pkg& pkg);

// The dialog for one build: made from the stored options and shown by the
// action, over the graph window `owner`; returns its State.
qt::State<GraphConfig> setupGraphConfigDialog(const GraphConfig& stored, const qt::Action& show,
                                              const qt::Widget& owner, const qt::Pkg& pkg);

}  // namespace ui
