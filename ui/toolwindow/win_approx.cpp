#include "ui/toolwindow/win_approx.h"

#include <functional>
#include <memory>
#include <string>

#include "qt/control_bindings.h"
#include "qt/converted_state.h"
#include "qt/derived_state.h"
#include "qt/input_state.h"
#include "qt/window.h"
#include "ui/editor/nodeview.h"
#include "ui/forms/forms.h"
#include "ui/response/resp_nodes.h"
#include "ui/toolwindow/toolwindow.h"
#include "ui/typeset/a11y.h"
#include "ui/typeset/typesetting3.h"

namespace ui {

namespace {

// The level of the parts an error names.
constexpr Highlight kErrorHighlight = 100;

// The gap factor between stacked answer nodes.
constexpr double kResponseSpacing = 1;

// A read-only view of an expression, for the stand-in parts.
void viewExpr(const qt::Widget& widget, const qt::Pkg& pkg, std::string_view name, const ExprP& e,
              const qt::State<Style>& style) {
  const NodeAlt content{ExprToNode(e), [e] { return ExprAltText(e, nullptr); }};
  SetupNodeView(widget, pkg, name, qt::UseState<NodeAlt>(content, {}, pkg), style);
}

// What the output shows: a result for the read-only editor, or nodes.
struct outputPair {
  ExprP Result;
  NodeAlt Node;
};

outputPair toOutput(const ElementResponseP& r, const ApproxParts& parts) {
  if (!r) return {nullptr, EmptyNodeAlt()};
  if (r->Status == ResponseStatus::Result) return {r->Expr, {}};
  ResponseNodes shown = parts.Nodes(r);
  NodeP node = shown.Nodes.empty()       ? EmptyN()
               : shown.Nodes.size() == 1 ? shown.Nodes.front()
                                         : LeftAlignedColumnN(kResponseSpacing, shown.Nodes);
  return {nullptr, {std::move(node), shown.AltText ? shown.AltText : AltTextFn(emptyAltText)}};
}

// The order controls: 1 for Linear, 2 for Quadratic, else the spin box.
std::int32_t readOrder(const ApproxWidgets& w) {
  if (w.Linear.Checked()) return 1;
  if (w.Quadratic.Checked()) return 2;
  return w.Order.Value();
}

// Sets the controls from the stored record; the spin box bounds the order.
void chooseOrderControls(const ApproxWidgets& w, const Approx& stored) {
  if (stored.Pole) {
    w.Custom.SetChecked(true);
    w.Order.SetValue(stored.Order);
    w.Pole.SetChecked(true);
  } else if (stored.Order == 1) {
    w.Linear.SetChecked(true);
  } else if (stored.Order == 2) {
    w.Quadratic.SetChecked(true);
  } else {
    w.Custom.SetChecked(true);
    w.Order.SetValue(stored.Order);
    w.Pole.SetChecked(false);
  }
}

HighlightMap errorHighlights(const ElementResponseP& r) {
  HighlightMap map;
  if (!r || r->Status != ResponseStatus::Error || !r->Error) return map;
  // Errors about blanks point at nothing worth framing.
  if (r->Error->Flags & kErrorIncomplete) return map;
  for (const ExprP& e : r->Error->Highlight) map[e] = kErrorHighlight;
  return map;
}

}  // namespace

ApproxParts DefaultApproxParts() {
  ApproxParts p;
  p.VariableField = [](const qt::Widget& w, const qt::Pkg& pkg, const ExprP& initial,
                       const qt::State<Style>& style) {
    viewExpr(w, pkg, "変数", initial, style);
    return qt::UseState<ExprP>(initial, {}, pkg);
  };
  p.InputEditor = [](const qt::Widget& w, const qt::Pkg& pkg, const ExprP& initial,
                     const qt::State<Style>& style, const qt::State<HighlightMap>&) {
    viewExpr(w, pkg, "入力", initial, style);
    return qt::UseState<ExprP>(initial, {}, pkg);
  };
  p.ResultView = [](const qt::Widget& w, const qt::Pkg& pkg, const ExprP& result,
                    const qt::State<Style>& style) { viewExpr(w, pkg, "出力", result, style); };
  p.Nodes = [](const ElementResponseP& r) {
    respNodes shown = respToNodes(r, nullptr, 0);
    return ResponseNodes{std::move(shown.list), std::move(shown.altText)};
  };
  return p;
}

void AddApproxWindow(const Approx& stored, bool blank, const qt::MultiState<Approx>& approxList,
                     const qt::MultiState<RequestP>& requests, const qt::State<ResponseP>& response,
                     const qt::State<Style>& style, const qt::Pkg& documentScope,
                     const ApproxParts& parts) {
  const BlankFlagT blankFlag(blank);
  const qt::CreatedPkg scope = qt::CreateSubpkg(documentScope);
  const qt::Pkg& pkg = scope.pkg;
  const qt::Window<ApproxWidgets> window =
      qt::LoadWindow<ApproxWidgets>(Form("approxWindow"), 0, {}, pkg);
  const ApproxWidgets w = *window.Widgets;

  const qt::State<bool> custom =
      qt::UseInputState1(std::bind_front(&qt::RadioButton::OnToggle, w.Custom), {}, pkg,
                         [w] { return w.Custom.Checked(); });
  custom.Watch(pkg, [w, custom] {
    const bool on = custom.Val();
    w.Order.SetEnabled(on);
    w.OrderLabel.SetEnabled(on);
    w.Pole.SetEnabled(on);
  });

  const qt::State<ApproxCond> cond = qt::BindComboBox<ApproxCond>(
      w.Condition, pkg, stored.Cond,
      {{"十分に小さい", ApproxCond{"small"}}, {"十分に大きい", ApproxCond{"large"}}});
  chooseOrderControls(w, stored);
  const qt::State<std::int32_t> order = qt::UseInputState3(
      std::bind_front(&qt::RadioButton::OnToggle, w.Linear),
      std::bind_front(&qt::RadioButton::OnToggle, w.Quadratic),
      std::bind_front(&qt::SpinBox::OnChange, w.Order), {}, pkg, [w] { return readOrder(w); });
  // A checked box counts only while Custom is chosen (it is disabled
  // otherwise, and keeps its check).
  const qt::State<bool> pole =
      qt::UseInputState2(std::bind_front(&qt::RadioButton::OnToggle, w.Custom),
                         std::bind_front(&qt::CheckBox::OnToggle, w.Pole), {}, pkg,
                         [w] { return w.Custom.Checked() && w.Pole.Checked(); });
  const qt::State<std::shared_ptr<const ApproxP>> params =
      qt::UseState3(cond, order, pole, {}, pkg, [cond, order, pole] {
        return std::make_shared<const ApproxP>(ApproxP{Load(cond.Val()), order.Val(), pole.Val()});
      });

  const qt::State<ExprP> variable = parts.VariableField(w.Variable, pkg, stored.Variable, style);
  const qt::State<HighlightMap> highlights = qt::UseState<HighlightMap>({}, {}, pkg);
  const qt::State<ExprP> input = parts.InputEditor(w.Input, pkg, stored.Input, style, highlights);

  const qt::State<Approx> record = qt::UsePartialState5(
      approxList, variable, input, cond, order, pole, pkg, [variable, input, cond, order, pole] {
        return Approx{variable.Val(), input.Val(), cond.Val(), order.Val(), pole.Val()};
      });
  configureToolWindow(window, record, blankFlag, pkg, scope.dispose);

  // Every change of the three is a new identity for the evaluation service.
  const qt::State<ElementP> element =
      qt::UseState3(input, variable, params, {}, pkg, [input, variable, params] {
        return std::make_shared<const Element>(
            Element{input.Val(), MiscEval::Approx, {variable.Val()}, params.Val()});
      });
  qt::UsePartialState1(requests, element, pkg, [element] {
    return std::make_shared<const Request>(Request{{element.Val()}});
  });
  const qt::State<ElementResponseP> answer =
      qt::UseState2(response, element, {}, pkg, [response, element]() -> ElementResponseP {
        const ResponseP r = response.Val();
        if (!r) return nullptr;
        const ElementResponseP* found = r->Lookup(element.Val());
        return found ? *found : nullptr;
      });

  const qt::State<HighlightMap> errorMap = qt::ConvertState(
      answer, {}, pkg, [](const ElementResponseP& r) { return errorHighlights(r); });
  errorMap.Watch(pkg, [errorMap, highlights] { highlights.Set(errorMap.Val()); });

  const qt::State<outputPair> output = qt::ConvertState(
      answer, w.Output, pkg, [parts](const ElementResponseP& r) { return toOutput(r, parts); });
  output.SwitchContext(pkg, [w, output, style, parts](const qt::Pkg& sub) {
    const outputPair shown = output.Val();
    if (shown.Result) {
      parts.ResultView(w.Output, sub, shown.Result, style);
    } else {
      SetupNodeView(w.Output, sub, "メッセージ", qt::UseState<NodeAlt>(shown.Node, {}, sub), style);
    }
  });
  window.Show();
}

}  // namespace ui
