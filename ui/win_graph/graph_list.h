#pragma once
// The graph window's function list: one typeset row per item (the line
// swatch, the description, the value at the inspected column and the
// function or the message that replaces it), driven by the window's list
// actions, and the item edit that opens the item dialog just below its row.
// GUI thread only.

#include <any>

#include "qt/pkg.h"
#include "qt/state.h"
#include "ui/compile/compiler_config.h"
#include "ui/editor/listedit.h"
#include "ui/typeset/style.h"
#include "ui/win_graph/win_graph.h"

namespace ui {

// The four cells of one item's row, its spoken text, and the function cell
// to keep for the next rendering (an any holding a NodeP).
ListEditRendered renderGraphItem(const GraphItem& item, const std::any& keptFunction,
                                 const feedbackMapT& feedback, std::optional<int> inspected,
                                 const CompilerConfig& config, const Style& style);

// A new item: a blank function, solid, visible, without description, in
// the next colour of the sequence.
GraphItem newGraphItem(util::ColorSeq& colors);

// Set-up in the build, after b->feedback and b->inspected: the list on the
// List host with the stored items, the item dialog, and the list
// operations copied into the window's State. Returns the items State.
qt::State<std::vector<graphItemP>> setupGraphList(const graphBuildP& b, const Graph& graph,
                                                  const graphWindowStates& states,
                                                  const graphActions& actions,
                                                  const qt::Window<GraphWidgets>& window,
                                                  const qt::State<CompilerConfig>& compilerConfig,
                                                  const qt::State<Style>& style,
                                                  const qt::Pkg& pkg);

}  // namespace ui
