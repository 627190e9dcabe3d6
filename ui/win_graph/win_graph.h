#pragma once
// A function-graph window: it edits one entry of the document's graph list,
// contributes one Request with one graph Element per function, and draws
// the answers. Every edit commits through one step that records an undo
// step of the whole entry; undo and redo rebuild the window's contents from
// the restored entry.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qt/action.h"
#include "qt/controls.h"
#include "qt/converted_state.h"
#include "qt/menu.h"
#include "qt/multi_state.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/tool_bar.h"
#include "qt/widget_record.h"
#include "qt/window.h"
#include "ui/compile/compiler_config.h"
#include "ui/document/data_graph.h"
#include "ui/editor/listedit.h"
#include "ui/editor/undo.h"
#include "ui/eval/response.h"
#include "ui/toolwindow/toolwindow.h"
#include "ui/typeset/style.h"
#include "ui/win_graph/graph_response.h"
#include "ui/win_graph/graph_samples.h"
#include "util/color_seq.h"

namespace ui {

struct GraphWidgets {
  qt::ToolBar ToolBar;
  qt::Widget List;
  qt::Widget Variable;
  qt::Widget VariableDimension;
  qt::Widget FunctionDimension;
  qt::Widget View;
  qt::Widget VariableUnit;
  qt::Slider VariableScale;
  qt::Widget FunctionUnit;
  qt::Slider FunctionScale;
  qt::ToolButton ScaleReset;
};
ZENTRIVO_WIDGET_RECORD(GraphWidgets, ToolBar, List, Variable, VariableDimension, FunctionDimension,
                       View, VariableUnit, VariableScale, FunctionUnit, FunctionScale, ScaleReset)

struct graphActions {
  qt::Action hand, pointer, zoomIn, zoomOut, resetOffset1, resetOffset2, resetOffset3, config, add,
      remove, up, down, edit, undo, redo;
};

// 0 the hand tool (panning), 1 the pointer tool (inspection).
using toolT = std::int32_t;

using graphItemP = std::shared_ptr<const GraphItem>;
using graphUndoStacks = genericUndoStacks<Graph>;

// A change to a copy of the entry.
using graphChange = std::function<void(Graph&)>;
using graphCommitFn =
    std::function<void(const std::string& label, const undoTagP& tag, const graphChange& change)>;

// What lives as long as the window.
struct graphWindowStates {
  qt::State<Graph> graph;  // the committed entry, in the document's list
  qt::State<Graph> reset;  // changed by undo and redo only; rebuilds the contents
  qt::State<graphUndoStacks> undoStacks;
  qt::State<std::vector<ElementP>> elementList;
  qt::State<ListEditOps> listOperations;
  std::shared_ptr<util::ColorSeq> colors;
};

// What one build of the contents made, for the paint handler and tests.
struct graphBuild {
  graphCommitFn commit;
  qt::State<toolT> tool;
  qt::State<bool> pressed;
  qt::State<GraphConfig> config;
  qt::State<ExprP> variable;
  qt::State<ng::Dimension> variableDimension;
  qt::State<ng::Dimension> functionDimension;
  qt::State<ng::UnitMap> variableUnit;
  qt::State<ng::UnitMap> functionUnit;
  qt::State<GraphScale> variableScale;
  qt::State<GraphScale> functionScale;
  qt::State<GraphOffset> variableOffset;
  qt::State<GraphOffset> functionOffset;
  qt::State<qt::Extent> viewSize;
  qt::State<std::optional<int>> inspected;
  qt::State<ng::ComplexList> samples;
  qt::State<auxInfoP> auxInfo;
  qt::State<GraphPP> graphP;
  qt::State<std::vector<reqDataT>> requestData;
  qt::ConvertedList<reqDataT, ElementP> elements;
  qt::State<std::vector<graphItemP>> items;
  qt::State<std::shared_ptr<const std::unordered_map<ExprP, graphItemP>>> itemMap;
  qt::State<feedbackMapP> feedback;
  qt::State<respContentP> content;
  qt::State<NodeP> loadingNode;
  undoTagP scaleTag;
  undoTagP offsetTag;
  undoTagP itemTag;
};
using graphBuildP = std::shared_ptr<graphBuild>;

// The window and what it holds; the current build changes with undo and
// redo.
struct graphWindow {
  qt::Window<GraphWidgets> window;
  graphActions actions;
  qt::Menu menu;
  graphWindowStates states;
  BlankFlagT blank{false};
  qt::PkgDispose close;  // disposes the window's scope
  std::shared_ptr<graphBuildP> current;
};
using graphWindowP = std::shared_ptr<graphWindow>;

// Opens and shows a window for the entry (blank: a new entry from the
// graph command). Disposing pkg removes the window, its entry and its
// Request.
void AddGraphWindow(Graph graph, bool blank, const qt::MultiState<Graph>& graphs,
                    const qt::MultiState<RequestP>& requests, const qt::State<ResponseP>& response,
                    const qt::State<CompilerConfig>& compilerConfig, const qt::State<Style>& style,
                    const qt::Pkg& pkg);
// The same, returning the window.
graphWindowP openGraphWindow(Graph graph, bool blank, const qt::MultiState<Graph>& graphs,
                             const qt::MultiState<RequestP>& requests,
                             const qt::State<ResponseP>& response,
                             const qt::State<CompilerConfig>& compilerConfig,
                             const qt::State<Style>& style, const qt::Pkg& pkg);

// Builds the contents of one window from the entry in a fresh scope.
graphBuildP setupGraphWindow(const Graph& graph, const graphWindowStates& states,
                             const graphActions& actions, const qt::Window<GraphWidgets>& window,
                             const qt::State<ResponseP>& response,
                             const qt::State<CompilerConfig>& compilerConfig,
                             const qt::State<Style>& style, const qt::Pkg& pkg);

// The window's actions, in the record's order, bound to the scope.
graphActions createGraphActions(const qt::Pkg& pkg);
// The one menu and the tool bar, in the same groups.
qt::Menu fillGraphMenus(const graphActions& actions, const qt::ToolBar& toolBar,
                        const qt::Pkg& pkg);

}  // namespace ui
