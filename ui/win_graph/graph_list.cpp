/*
 * Shows the graph's items as an editable list and runs the dialog edit of a single item. Answers
 * arrive through the build's feedback State, are filtered to real changes of content, and become a
 * renderer that typesets each row. The window's actions are merged into one stream of list
 * operations, and the operations currently possible flow back to the window. An edit opens the
 * shared dialog beside its row and returns a State of new item values until the dialog hides.
 */
#include "ui/win_graph/graph_list.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "qt/derived_state.h"
#include "qt/event_streams.h"
#include "qt/paint_styles.h"
#include "qt/painter.h"
#include "qt/placement.h"
#include "rx/flatten.h"
#include "rx/map.h"
#include "ui/compile/compile_quantity.h"
#include "ui/editor/undo.h"
#include "ui/quantity/quantity_text.h"
#include "ui/typeset/a11y.h"
#include "ui/typeset/typesetting3.h"
#include "ui/win_graph/graph_draw.h"
#include "ui/win_graph/graph_item_dialog.h"

namespace ui {

namespace {

constexpr Pad kCellPad{10, 15, 10, 15};

// The painter runs later than this call, so it captures plain copies of the style, not the item.
NodeP swatchN(const GraphItem& item) {
  const bool hidden = item.Hidden;
  const qt::StrokeStyle stroke = graphStroke(item.LineStyle);
  const util::ColorRGB colour = item.Color.Rgb();
  return CustomN(
      [hidden, stroke, colour](const qt::Painter& p, const Node&, double x, double y) {
        // A hidden item draws nothing but still takes the 50 by 25 cell, so the row keeps its
        // layout.
        if (hidden) return;
        qt::TempPkg scope;
        p.SetLineWidth(3, scope);
        p.SetStrokeStyle(stroke, scope);
        p.SetStrokeColor(colour, scope);
        p.DrawLine(x, y + 12.5, x + 50, y + 12.5);
      },
      50, 25);
}

// The value at the inspected column; none outside the samples.
NodeP valueN(const respFeedbackT* entry, std::optional<int> inspected,
             const CompilerConfig& config, const Style& style) {
  // A null result means no value cell at all, whereas a column that was sampled but has no number
  // gives the "N/A" text below.
  if (!inspected || entry == nullptr) return nullptr;
  const int c = *inspected;
  // This also covers entries without samples, such as loading or failed answers: their list has
  // size 0, so no column passes.
  if (c < 0 || c >= entry->valueY.size()) return nullptr;
  // Just the real part is shown, as it is the part the curve is drawn from.
  const df::Complex v{entry->valueY[c].X, df::Zero};
  if (v.X.NaN()) {
    NodeP n = MessageSpanN("N/A");
    n->color = ColorKey::SecondaryText;
    return n;
  }
  ExprP e = decompileQuantity(v, entry->unitY, config);
  if (style.NumDigits) e = roundExprR(e, *style.NumDigits).first;
  return ExprToNode2(e, nullptr);
}

// Lists that share storage are settled without reading them. Otherwise bits are compared, so a NaN
// equals the same NaN, which an ordinary comparison would deny and so report a change each time.
bool sameValues(const ng::ComplexList& a, const ng::ComplexList& b) {
  if (a.SameAs(b)) return true;
  if (a.size() != b.size()) return false;
  return a.size() == 0 ||
         std::memcmp(a.data(), b.data(), sizeof(df::Complex) * static_cast<std::size_t>(a.size())) == 0;
}

// Whether every entry shows the same: the same nodes and highlights, and
// the same values in the same unit (equal bits; a different spelling of an
// equal value only costs a new rendering).
bool sameFeedback(const feedbackMapT& a, const feedbackMapT& b) {
  // With equal sizes, finding every key of a in b proves that the key sets are the same, so b
  // needs no second pass.
  if (a.size() != b.size()) return false;
  for (const auto& [f, x] : a) {
    const auto it = b.find(f);
    if (it == b.end()) return false;
    const respFeedbackT& y = it->second;
    if (x.node != y.node || x.hMap != y.hMap || !ng::UnitIdentical(x.unitY, y.unitY) ||
        !sameValues(x.valueY, y.valueY))
      return false;
  }
  return true;
}

}  // namespace

ListEditRendered renderGraphItem(const GraphItem& item, const std::any& keptFunction,
                                 const feedbackMapT& feedback, std::optional<int> inspected,
                                 const CompilerConfig& config, const Style& style) {
  const auto found = feedback.find(item.Function);
  const respFeedbackT* entry = found != feedback.end() ? &found->second : nullptr;

  // An answered item shows its answer's node, or the function itself when there is none. An
  // unanswered one, for example just after an edit, repeats the cell kept from its last rendering,
  // so the row does not flicker. A row never answered stays empty.
  NodeP function;
  if (entry != nullptr) {
    function = entry->node ? entry->node : ExprToNode2(item.Function, nullptr);
  } else if (const NodeP* kept = std::any_cast<NodeP>(&keptFunction); kept && *kept) {
    function = *kept;
  } else {
    function = EmptyN();
  }
  NodeP value = valueN(entry, inspected, config, style);

  std::vector<NodeP> cells{
      PaddingN(kCellPad, swatchN(item)),
      item.Description.empty() ? EmptyN() : PaddingN(kCellPad, MessageSpanN(item.Description)),
      value ? PaddingN(kCellPad, std::move(value)) : EmptyN(),
      PaddingN(kCellPad, function),
  };

  // The text is built when it is asked for, so the lambda owns copies and does not refer to the
  // item or the feedback map, which may be gone by then.
  AltTextFn spoken = [hidden = item.Hidden, description = item.Description,
                      answer = entry != nullptr && entry->node ? entry->altText : altTextFn{},
                      f = item.Function] {
    std::string text;
    if (hidden) text += "非表示,";
    if (!description.empty()) text += description + ",";
    text += answer ? answer() : ExprAltText(f, nullptr);
    return text;
  };
  // The function cell goes out a second time as the any that comes back as keptFunction; the cast
  // above relies on it holding exactly a NodeP.
  return ListEditRendered{{std::move(cells)}, std::move(spoken), std::any(function)};
}

GraphItem newGraphItem(util::ColorSeq& colors) {
  GraphItem i;
  i.Function = ExprBlank();
  i.LineStyle.V = "solid_line";
  i.Color = colors.Next();
  return i;
}

qt::State<std::vector<graphItemP>> setupGraphList(const graphBuildP& b, const Graph& graph,
                                                  const graphWindowStates& states,
                                                  const graphActions& actions,
                                                  const qt::Window<GraphWidgets>& window,
                                                  const qt::State<CompilerConfig>& compilerConfig,
                                                  const qt::State<Style>& style,
                                                  const qt::Pkg& pkg) {
  const GraphWidgets& ws = *window.Widgets;
  const GraphItemWindow dialog = CreateGraphItemWindow(pkg);

  // The rows follow the answers' content, not each new map of them: a
  // vertical pan or zoom makes new maps of the same values, and typesetting
  // every row again would cost more than the frame itself.
  const qt::State<feedbackMapP> feedback = qt::UseState(b->feedback.Val(), {}, pkg);
  // Compared at the end of a transaction, against the map the rows last received, not the one
  // before this transaction.
  b->feedback.OnTxnFinish(pkg, [all = b->feedback, feedback] {
    const feedbackMapP next = all.Val();
    if (!sameFeedback(*next, *feedback.peekValue())) feedback.Set(next);
  });
  const qt::State<std::optional<int>> inspected = b->inspected;
  // A change of any of the four inputs gives a new renderer. It holds their values, not the
  // States, so all rows of one pass are drawn from the same snapshot.
  const qt::State<ListEditRenderer<graphItemP>> renderer = qt::UseState4(
      feedback, inspected, compilerConfig, style, {}, pkg,
      [feedback, inspected, compilerConfig, style]() -> ListEditRenderer<graphItemP> {
        return [f = feedback.Val(), c = inspected.Val(), cfg = compilerConfig.Val(),
                s = style.Val()](const graphItemP& item, const std::any& kept) {
          return renderGraphItem(*item, kept, *f, c, cfg, s);
        };
      });

  const auto ops = [](const qt::Action& a, ListEditOp op) {
    return rx::MapTo(qt::Events0(std::bind_front(&qt::Action::OnTrigger, a)), op);
  };

  ListEdit<graphItemP> setup;
  for (const GraphItem& i : graph.Items) setup.Initial.push_back(std::make_shared<const GraphItem>(i));
  // The colour sequence is shared with the window's states, so successive new items continue it
  // instead of starting again.
  setup.Blank = [colors = states.colors] {
    return std::make_shared<const GraphItem>(newGraphItem(*colors));
  };
  setup.Modify = [b, dialog, style, list = ws.List](
                     const graphItemP& item, const qt::State<ListEditItemContent>& row,
                     double originY, const qt::Pkg& scope,
                     std::function<void()> close) -> qt::State<graphItemP> {
    // Every commit of this edit joins one undo step.
    b->itemTag = newUndoTag();
    // Cleared with the edit's scope, so that later commits do not join this edit's undo step.
    scope.push([b] { b->itemTag = nullptr; });
    // The editor needs its highlights before the edited function exists, while the errors are
    // looked up by that function. This separate State breaks the circle: it starts empty and the
    // Watch below fills it.
    const qt::State<HighlightMap> highlights = qt::UseState(HighlightMap{}, {}, scope);
    const qt::State<GraphItem> edited =
        Setup(dialog, item->Function, item->LineStyle, item->Color, item->Hidden,
              item->Description, highlights, style, scope);
    const qt::State<feedbackMapP> feedback = b->feedback;
    // Looked up by the function as edited now: until its answer arrives the map is empty, so marks
    // of the previous text do not linger.
    const auto errors = qt::UseState2(feedback, edited, {}, scope, [feedback, edited] {
      const feedbackMapP f = feedback.Val();
      const auto it = f->find(edited.Val().Function);
      if (it == f->end() || !it->second.hMap) return HighlightMap{};
      return *it->second.hMap;
    });
    errors.Watch(scope, [errors, highlights] { highlights.Set(errors.Val()); });
    const qt::Window<GraphItemWidgets> win = dialog.Window;
    // Just below the edited row at the list's left edge, or where the
    // screen has room; again whenever the row, the list or the graph window
    // moves, so that the dialog stays with what it edits.
    const auto place = [row, originY, list, win] {
      // Row positions are relative to originY: with originY 40 and a row top of 30, the rectangle
      // starts 70 below the list's top.
      const ListEditItemContent& r = row.peekValue();
      const qt::Rect at =
          qt::ScreenRectOf(list, {0, originY + r.Top, list.Size().width, r.Height});
      qt::MoveBeside(win, at, qt::PopupSide::Below);
    };
    row.Watch(scope, place);
    list.OnResize(scope, place);
    list.Window().OnMove(scope, place);
    win.Display();
    // Close, Return and Enter just hide the window; this turns hiding into the end of the list's
    // edit.
    win.OnHide(scope, std::move(close));
    // Items are shared as const, so each change makes a new one instead of altering the one the
    // rows hold.
    return qt::UseState1(edited, {}, scope, [edited] {
      return std::make_shared<const GraphItem>(edited.Val());
    });
  };
  setup.EditOps = rx::Merge({ops(actions.add, ListEditAddTop), ops(actions.remove, ListEditDelete),
                             ops(actions.up, ListEditMoveUp), ops(actions.down, ListEditMoveDown),
                             ops(actions.edit, ListEditModify)});
  setup.Config = ListEditFocusGuard;
  setup.Style = style;
  // Must equal the number of cells renderGraphItem puts in a row.
  setup.RowSize = 4;
  setup.Content = renderer;
  const auto [items, possible] = SetupListEdit(ws.List, pkg, setup);
  possible.Watch(pkg, [possible = possible, out = states.listOperations] {
    out.Set(possible.Val());
  });
  return items;
}

}  // namespace ui
