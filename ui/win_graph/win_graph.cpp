/*
 * Opens a graph window in a scope of its own and makes the parts that outlive a rebuild: actions,
 * menu, the document entry, its Request and the undo stacks. The contents come from
 * setupGraphWindow, which runs in a nested scope for each value of the reset State. An ordinary
 * commit changes the entry but not reset, so the controls stay; undo and redo set reset too, and
 * the controls are built again from the restored entry. The States have to be assigned before the
 * handlers that capture them.
 */
#include "ui/win_graph/win_graph.h"

#include <utility>

#include "qt/shortcut.h"
#include "qt/state_node.h"
#include "ui/forms/forms.h"

namespace ui {

namespace {

// Restores the newest undo (or redo) step into the entry, the stacks and
// the reset State in one transaction; nothing when there is none.
void undoRedo(const graphWindowStates& s, bool redo) {
  // g goes in as the current entry and comes out as the restored one; when there is no step, the
  // return below leaves all three States untouched.
  Graph g = s.graph.Val();
  graphUndoStacks stacks = s.undoStacks.Val();
  if (!(redo ? stacks.popRedo(g) : stacks.pop(g))) return;
  s.graph.storeValue(g);
  s.undoStacks.storeValue(std::move(stacks));
  s.reset.storeValue(std::move(g));
  // The values are all stored before this one notification, so no observer sees the restored entry
  // beside the old stacks.
  const qt::NodeRef nodes[] = {s.graph.node(), s.undoStacks.node(), s.reset.node()};
  qt::notifyNewValue(nodes);
}

}  // namespace

graphWindowP openGraphWindow(Graph graph, bool blank, const qt::MultiState<Graph>& graphs,
                             const qt::MultiState<RequestP>& requests,
                             const qt::State<ResponseP>& response,
                             const qt::State<CompilerConfig>& compilerConfig,
                             const qt::State<Style>& style, const qt::Pkg& pkg) {
  auto w = std::make_shared<graphWindow>();
  w->blank = BlankFlagT(blank);
  const qt::CreatedPkg scope = qt::CreateSubpkg(pkg);
  const qt::Pkg& wp = scope.pkg;
  // Disposing this scope takes down everything registered with wp, so closing the tool window
  // needs no other cleanup.
  w->close = scope.dispose;

  w->window = qt::LoadWindow<GraphWidgets>(Form("graphWindow"), 0, {}, wp);
  const GraphWidgets& ws = *w->window.Widgets;
  w->actions = createGraphActions(wp);
  const graphActions& a = w->actions;

  graphWindowStates& s = w->states;
  s.listOperations = qt::UseState(ListEditOps{}, {}, wp);
  a.add.OnTrigger(wp, [list = ws.List] { list.SetFocus(); });
  ws.List.OnMouseDoubleClick(wp, [edit = a.edit](qt::MouseButton b, double, double) {
    if (b == qt::LeftButton()) edit.Trigger();
  });
  // The handler holds a copy of s as filled so far: it may read only fields assigned above this
  // point.
  s.listOperations.Watch(wp, [s, a] {
    const ListEditOps ops = s.listOperations.Val();
    a.remove.SetEnabled(ops.Has(ListEditDelete));
    a.edit.SetEnabled(ops.Has(ListEditModify));
    a.up.SetEnabled(ops.Has(ListEditMoveUp));
    a.down.SetEnabled(ops.Has(ListEditMoveDown));
  });

  w->menu = fillGraphMenus(a, ws.ToolBar, wp);
  w->window.OnShortcut("Ctrl+Menu", 0, wp,
                       [menu = w->menu, win = w->window] { menu.Popup(win, 0, 0); });

  s.colors = std::make_shared<util::ColorSeq>(util::Colors(500));
  s.elementList = qt::UseState(std::vector<ElementP>{}, {}, wp);
  // The window's share of the document's requests is a new Request around the current element
  // list, made again when that list changes.
  qt::UsePartialState1(requests, s.elementList, wp, [list = s.elementList] {
    return std::make_shared<const Request>(Request{list.Val()});
  });
  s.graph = qt::UsePartialState(graphs, graph, wp);

  configureToolWindow(w->window, s.graph, w->blank, wp, [close = w->close] { close(); });

  s.reset = qt::UseState(graph, {}, wp);
  s.undoStacks = qt::UseState(graphUndoStacks{}, {}, wp);
  s.undoStacks.Watch(wp, [s, a] {
    s.undoStacks.Val().updateActions("取り消し", a.undo, "やり直し", a.redo,
                                     [](const std::string& label) { return "変更：" + label; });
  });
  // undoRedo uses graph, undoStacks and reset, and s is copied here, so all three must already be
  // assigned.
  a.undo.OnTrigger(wp, [s] { undoRedo(s, false); });
  a.redo.OnTrigger(wp, [s] { undoRedo(s, true); });

  w->current = std::make_shared<graphBuildP>();
  // The builder reads reset, not the entry, and needs w->states complete, since setupGraphWindow
  // passes it on to the commit step and the list.
  s.reset.SwitchContext(wp, [w, response, compilerConfig, style](const qt::Pkg& bp) {
    *w->current = setupGraphWindow(w->states.reset.Val(), w->states, w->actions, w->window,
                                   response, compilerConfig, style, bp);
    // Asks for a repaint so that the view does not keep the picture of the former build.
    w->window.Widgets->View.Update();
  });

  w->window.Show();
  return w;
}

void AddGraphWindow(Graph graph, bool blank, const qt::MultiState<Graph>& graphs,
                    const qt::MultiState<RequestP>& requests, const qt::State<ResponseP>& response,
                    const qt::State<CompilerConfig>& compilerConfig, const qt::State<Style>& style,
                    const qt::Pkg& pkg) {
  // The result can be dropped, because the handler on reset holds the window record.
  openGraphWindow(std::move(graph), blank, graphs, requests, response, compilerConfig, style, pkg);
}

}  // namespace ui
