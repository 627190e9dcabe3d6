// One build of a graph window's contents: the States of every control, the
// commit step they go through, the request path and the drawing.

#include <algorithm>
#include <utility>

#include "qt/action_group_state.h"
#include "qt/converted_state.h"
#include "qt/derived_state.h"
#include "qt/state_node.h"
#include "ui/document/unitfield.h"
#include "ui/document/var_dim.h"
#include "ui/fields/dim_field.h"
#include "ui/fields/var_field.h"
#include "ui/unitconv/unitconv_button.h"
#include "ui/win_graph/graph_config_dialog.h"
#include "ui/win_graph/graph_draw.h"
#include "ui/win_graph/graph_list.h"
#include "ui/win_graph/graph_nav.h"
#include "ui/win_graph/graph_resp_nodes.h"
#include "ui/win_graph/win_graph.h"

namespace ui {

namespace {

// Copies the entry and the stacks, records the entry as it was under the
// label (a push with the tag of the newest step is skipped), applies the
// change and commits: both in one transaction after a push, else the entry.
graphCommitFn makeCommit(const qt::State<Graph>& graph,
                         const qt::State<graphUndoStacks>& undoStacks) {
  // Captures the State handles, not their values, so each commit starts from the entry as it is at
  // that moment.
  return [graph, undoStacks](const std::string& label, const undoTagP& tag,
                             const graphChange& change) {
    Graph g = graph.Val();
    graphUndoStacks stacks = undoStacks.Val();
    // Has to come before change(g), since the step must hold the entry as it was. When two
    // successive commits carry the same tag, the second push is skipped, and one undo goes back to
    // before the first.
    const bool pushed = stacks.push(label, g, tag);
    change(g);
    graph.storeValue(std::move(g));
    if (pushed) {
      undoStacks.storeValue(std::move(stacks));
      const qt::NodeRef nodes[] = {graph.node(), undoStacks.node()};
      qt::notifyNewValue(nodes);
    } else {
      // Without a push the copied stacks are dropped, and observers of undoStacks are not woken.
      const qt::NodeRef nodes[] = {graph.node()};
      qt::notifyNewValue(nodes);
    }
  };
}

// After every finished transaction of the State, commits its value into
// the entry; tag is read at that moment.
template <class T, class Store>
void commitOnChange(const qt::State<T>& state, const graphBuildP& b, std::string label,
                    undoTagP graphBuild::*tag, const qt::Pkg& pkg, Store store) {
  // Handles one field of the entry: store writes the new value into the copy that commit makes, so
  // the other fields keep what earlier commits left there.
  state.OnTxnFinish(pkg, [state, b, label = std::move(label), tag, store] {
    // tag is a pointer to a member of the build, not a tag, so a tag put into b after the
    // registration is the one used. A null member pointer passes a null tag.
    const undoTagP t = tag != nullptr ? b.get()->*tag : nullptr;
    b->commit(label, t, [v = state.Val(), store](Graph& g) { store(g, v); });
  });
}

// Turns one row of requestData into an Element: the function is the expression, the axis variable
// its one extra variable, and the parameter record carries the samples, the unit and the
// dimensions.
ElementP graphElement(const reqDataT& r) {
  auto e = std::make_shared<Element>();
  e->Expr = r.f;
  e->MiscEval = MiscEval::Graph;
  e->ExtraVar = {r.x};
  e->ExtraParams = r.p;
  return e;
}

qt::State<GraphScale> scaleState(const qt::Slider& slider, GraphScale stored, const qt::Pkg& pkg) {
  // The slider clamps a stored step outside its range; the State reads it.
  slider.SetValue(stored.V);
  const qt::State<GraphScale> s = qt::UseState(GraphScale{slider.Value()}, {}, pkg);
  slider.OnChange(pkg, [slider, s] {
    // Skips the Set when the State already holds this step, so that no transaction, and with it no
    // commit, follows.
    if (slider.Value() != s.Val().V) s.Set(GraphScale{slider.Value()});
  });
  return s;
}

}  // namespace

// The steps follow their dependencies: the unit buttons take the dimension States, the samples
// need offset, scale and view size, the request rows need items and parameters, and the response
// content needs the elements. The controls start from graph, and their later changes reach the
// entry through commitOnChange. A step moved up would capture a State that is not yet assigned.
graphBuildP setupGraphWindow(const Graph& graph, const graphWindowStates& states,
                             const graphActions& actions, const qt::Window<GraphWidgets>& window,
                             const qt::State<ResponseP>& response,
                             const qt::State<CompilerConfig>& compilerConfig,
                             const qt::State<Style>& style, const qt::Pkg& pkg) {
  const GraphWidgets& ws = *window.Widgets;
  const qt::Widget view = ws.View;
  auto b = std::make_shared<graphBuild>();

  // 1. The commit step.
  b->commit = makeCommit(states.graph, states.undoStacks);

  // 2. Tools.
  b->tool = qt::BindActionGroup<toolT>(pkg, 0, {{actions.hand, 0}, {actions.pointer, 1}});
  // Choosing a tool hands the keyboard focus to the view.
  b->tool.OnTxnFinish(pkg, [view] { view.SetFocus(); });
  b->pressed = qt::UseState(false, {}, pkg);

  // 3. Configuration.
  b->config = setupGraphConfigDialog(graph.Config, actions.config, window, pkg);
  // Configuration, variable, dimension and unit changes pass no tag; scales, offsets and items
  // name one, so that successive changes can share an undo step.
  commitOnChange(b->config, b, "オプション", nullptr, pkg,
                 [](Graph& g, const GraphConfig& c) { g.Config = c; });
  b->config.Bind(view, pkg);
  // The view's first fill covers it; only a translucent background lets
  // the window's show through.
  const auto opaque = [view, config = b->config] {
    // Alpha 255 alone counts as opaque; 254 already lets the window show through.
    view.SetOpaquePaint(config.Val().BackgroundColor.Rgb().A() == 255);
  };
  opaque();
  b->config.Watch(pkg, opaque);

  // 4.–6. Variable, dimensions and units.
  b->variable = SetupVarField(ws.Variable, pkg, 1, graph.Variable, style);
  commitOnChange(b->variable, b, "変数", nullptr, pkg,
                 [](Graph& g, const ExprP& v) { g.Variable = v; });
  b->variableDimension =
      SetupDimField(ws.VariableDimension, pkg,
                    DimField{LoadDimension(graph.VariableDimension), kDimPopupAbove, style});
  // The entry keeps dimensions and units in a stored form, so each Load that fills a control needs
  // its matching Store in the commit.
  commitOnChange(b->variableDimension, b, "変数の次元", nullptr, pkg,
                 [](Graph& g, const ng::Dimension& d) { g.VariableDimension = StoreDimension(d); });
  b->functionDimension =
      SetupDimField(ws.FunctionDimension, pkg,
                    DimField{LoadDimension(graph.FunctionDimension), kDimPopupAbove, style});
  commitOnChange(b->functionDimension, b, "函数の次元", nullptr, pkg,
                 [](Graph& g, const ng::Dimension& d) { g.FunctionDimension = StoreDimension(d); });
  // Takes the dimension State itself, not its value, so the dimension field has to be set up
  // first.
  b->variableUnit = SetupUnitConvButton(ws.VariableUnit, pkg, b->variableDimension,
                                        LoadUnit(graph.VariableUnit), style);
  commitOnChange(b->variableUnit, b, "変数の単位", nullptr, pkg,
                 [](Graph& g, const ng::UnitMap& u) { g.VariableUnit = StoreUnit(u); });
  b->functionUnit = SetupUnitConvButton(ws.FunctionUnit, pkg, b->functionDimension,
                                        LoadUnit(graph.FunctionUnit), style);
  commitOnChange(b->functionUnit, b, "函数の単位", nullptr, pkg,
                 [](Graph& g, const ng::UnitMap& u) { g.FunctionUnit = StoreUnit(u); });

  // 7. Scales.
  b->scaleTag = newUndoTag();
  b->variableScale = scaleState(ws.VariableScale, graph.VariableScale, pkg);
  // Both scales use one tag: a variable scale change followed directly by a function scale change
  // leaves one step, under the first one's label.
  commitOnChange(b->variableScale, b, "変数のスケール", &graphBuild::scaleTag, pkg,
                 [](Graph& g, GraphScale s) { g.VariableScale = s; });
  b->functionScale = scaleState(ws.FunctionScale, graph.FunctionScale, pkg);
  commitOnChange(b->functionScale, b, "函数のスケール", &graphBuild::scaleTag, pkg,
                 [](Graph& g, GraphScale s) { g.FunctionScale = s; });

  // 8. Offsets.
  b->variableOffset = qt::UseState(graph.VariableOffset, {}, pkg);
  // offsetTag has no value yet at this point; the member pointer lets it be set later. A diagonal
  // move changes both offsets and runs both commits, and the shared tag lets the second push be
  // skipped, so one undo restores both.
  commitOnChange(b->variableOffset, b, "表示領域", &graphBuild::offsetTag, pkg,
                 [](Graph& g, GraphOffset o) { g.VariableOffset = o; });
  b->functionOffset = qt::UseState(graph.FunctionOffset, {}, pkg);
  commitOnChange(b->functionOffset, b, "表示領域", &graphBuild::offsetTag, pkg,
                 [](Graph& g, GraphOffset o) { g.FunctionOffset = o; });

  // 9. Navigation and inspection.
  setupGraphNavigation(b, actions, window, pkg);

  // 10. Items and their feedback.
  b->feedback = qt::UseState(feedbackMapP(std::make_shared<feedbackMapT>()), {}, pkg);
  // Receives the whole build record, so the States made above, feedback among them, have to be in
  // b by now.
  b->items = setupGraphList(b, graph, states, actions, window, compilerConfig, style, pkg);
  commitOnChange(b->items, b, "函数リスト", &graphBuild::itemTag, pkg,
                 [](Graph& g, const std::vector<graphItemP>& list) {
                   // Rewrites the whole list, with the items copied by value, so the entry shares
                   // no item pointers with the State.
                   g.Items.clear();
                   for (const graphItemP& i : list) g.Items.push_back(*i);
                 });

  // 11. View size.
  b->viewSize = qt::UseState(view.Size(), {}, pkg);
  // A new width runs down the whole chain: samples, graphP, requestData, elements, and at last the
  // window's Request.
  view.OnResize(pkg, [view, s = b->viewSize] { s.Set(view.Size()); });

  // 12. Samples, geometry, parameters and the request path.
  b->samples = qt::UseState3(b->variableOffset, b->variableScale, b->viewSize, {}, pkg,
                             [o = b->variableOffset, s = b->variableScale, v = b->viewSize] {
                               // Only the width matters here, as there is one sample per pixel
                               // column; the height is used for the geometry and the response
                               // content.
                               return graphSamples(o.Val(), s.Val(), v.Val().width);
                             });
  // The compute functions capture State handles, never the build record,
  // which holds the States: a State keeps its compute function for life.
  const qt::State<ng::ComplexList> samples = b->samples;
  const qt::State<ng::UnitMap> variableUnit = b->variableUnit;
  const qt::State<ng::Dimension> variableDim = b->variableDimension;
  const qt::State<ng::Dimension> functionDim = b->functionDimension;
  b->graphP = qt::UseState4(samples, variableUnit, variableDim, functionDim, {}, pkg,
                            [samples, variableUnit, variableDim, functionDim] {
                              return makeGraphP(samples.Val(), variableUnit.Val(),
                                                variableDim.Val(), functionDim.Val());
                            });
  const qt::State<GraphOffset> vOffset = b->variableOffset;
  const qt::State<GraphOffset> fOffset = b->functionOffset;
  const qt::State<GraphScale> vScale = b->variableScale;
  const qt::State<GraphScale> fScale = b->functionScale;
  const qt::State<ExprP> variable = b->variable;
  const qt::State<qt::Extent> viewSize = b->viewSize;
  // The node list has to name each State that the function reads, or a change of the missing one
  // would leave old geometry in place. The [=] copies just the names used in the body, so writing
  // b-> in there would pull the build record into the State.
  b->auxInfo = qt::UseStateN<auxInfoP>(
      {vOffset.node(), fOffset.node(), vScale.node(), fScale.node(), variable.node(),
       samples.node(), variableUnit.node(), viewSize.node()},
      {}, pkg, [=] {
        const qt::Extent size = viewSize.Val();
        return getAuxInfo(vOffset.Val(), fOffset.Val(), vScale.Val(), fScale.Val(), variable.Val(),
                          samples.Val(), variableUnit.Val(), {size.width, size.height});
      });
  const qt::State<std::vector<graphItemP>> itemsS = b->items;
  const qt::State<GraphPP> graphP = b->graphP;
  // Gives one row per item, in list order. The rows share the variable and the parameter record,
  // so a change of either replaces them all, while an edited item changes its own row.
  b->requestData = qt::UseState3(itemsS, variable, graphP, {}, pkg, [=] {
    std::vector<reqDataT> list;
    const ExprP x = variable.Val();
    const GraphPP p = graphP.Val();
    for (const graphItemP& i : itemsS.Val()) list.push_back(reqDataT{i->Function, x, p});
    return list;
  });
  b->elements = qt::ConvertListState(b->requestData, {}, pkg, graphElement);
  // states.elementList lives as long as the window, this list only as long as the build. Copying
  // it over is what brings the elements into the Request that openGraphWindow contributes.
  b->elements.list.Watch(
      pkg, [list = b->elements.list, out = states.elementList] { out.Set(list.Val()); });

  // 13. Response content, feedback, item map and the loading text.
  auto keeper = std::make_shared<graphRespKeeper>();
  const qt::State<std::vector<reqDataT>> requestData = b->requestData;
  const auto elementMap = b->elements.map;
  const qt::State<ng::UnitMap> functionUnit = b->functionUnit;
  const qt::State<auxInfoP> auxInfo = b->auxInfo;
  // Joins the response with the rows that asked for it. The keeper is captured by pointer, so the
  // same one serves each run of this function and can carry results from one run to the next.
  b->content = qt::UseStateN<respContentP>(
      {response.node(), requestData.node(), elementMap.node(), functionUnit.node(), fScale.node(),
       fOffset.node(), viewSize.node(), auxInfo.node(), style.node()},
      view, pkg, [=] {
        const ResponseP r = response.Val();
        // Stands in for a null response, so that in.response always points at something. It is
        // static because in holds a bare pointer; a real response is kept alive by r until update
        // returns.
        static const Response empty;
        graphRespInputs in;
        in.response = r ? r.get() : &empty;
        // Finds the Element made for a row, which is how an answer is matched to its function. The
        // result is null when there is no map yet or the row is not in it.
        in.elementOf = [map = elementMap.Val()](const reqDataT& k) -> ElementP {
          const ElementP* e = map ? map->Lookup(k) : nullptr;
          return e ? *e : nullptr;
        };
        in.functionUnit = functionUnit.Val();
        in.functionScale = fScale.Val();
        in.functionOffset = fOffset.Val();
        in.viewHeight = viewSize.Val().height;
        in.respSpacing = style.Val().RespSpacing;
        in.nodes = graphToolRespNodes;
        return keeper->update(requestData.peekValue(), in, auxInfo.Val());
      });
  // Passes what the content says about each function on to the list. The content is dereferenced
  // without a test, so update must never return null. A watcher may hold b, unlike the compute
  // functions, because it is registered with pkg and not kept by the State for life.
  b->content.Watch(pkg, [b] { b->feedback.Set(makeFeedback(*b->content.Val())); });
  b->itemMap = qt::UseState1(b->items, view, pkg, [items = b->items] {
    auto m = std::make_shared<std::unordered_map<ExprP, graphItemP>>();
    // If two items hold the same Function pointer, the later one in the list wins.
    for (const graphItemP& i : items.Val()) (*m)[i->Function] = i;
    return std::shared_ptr<const std::unordered_map<ExprP, graphItemP>>(std::move(m));
  });
  // Depends on the style alone, so the node is made once per style and not at each paint.
  b->loadingNode = qt::UseState1(style, {}, pkg, [style] { return graphLoadingNode(style.Val()); });

  // 14. Repaints and the paint handler.
  b->inspected.Bind(view, pkg);
  compilerConfig.Bind(view, pkg);
  style.Bind(view, pkg);
  // Gathers the current values into one input record and leaves the drawing to paintGraph. The
  // handler computes no samples or requests itself; it reads what the States above hold.
  view.OnPaint(pkg, [b, compilerConfig, style](qt::Painter painter, double w, double h) {
    graphPaintInputs in;
    in.content = b->content.Val();
    in.config = b->config.Val();
    const auto map = b->itemMap.Val();
    // Gives null for a function without an item. The pointer it returns stays valid during the
    // paint because the local map holds the items.
    in.itemOf = [&map](const ExprP& f) -> const GraphItem* {
      const auto it = map->find(f);
      return it != map->end() ? it->second.get() : nullptr;
    };
    in.inspected = b->inspected.Val();
    // These point into the States, as itemOf and loadingNode refer to locals, so in is good for
    // this one call and paintGraph must not keep any of it.
    in.compilerConfig = &compilerConfig.peekValue();
    in.style = &style.peekValue();
    // Held in a local because in.loadingNode is a bare pointer and does not keep the node alive.
    const NodeP loading = b->loadingNode.Val();
    in.loadingNode = loading.get();
    paintGraph(painter, w, h, in);
  });
  // The caller puts this into w->current in place of the former build; the handlers registered
  // above hold b as well.
  return b;
}

}  // namespace ui
