/*
 * Builds an approximation window and connects it to the document and to the evaluation. The
 * controls and the two input editors feed States, from which both the stored record and an
 * evaluation element are derived. The element goes out as a request; the response is searched for
 * that same element, and the answer found drives the error frames in the input and the output
 * area. That area switches between a message view and a read-only editor. All of it lives in one
 * scope under the document's.
 */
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

// A variable, as the graph window's field takes it.
constexpr InputMethod kVariableMethod = 1;

// No answer gives an empty node, a result gives its expression, and anything else becomes a node
// to display: nothing, the single node itself, or a left-aligned column of several. Result is null
// in all cases but the second, which the output editor relies on.
approxOutput toOutput(const ElementResponseP& r, double spacing) {
  if (!r) return {nullptr, EmptyNodeAlt()};
  if (r->Status == ResponseStatus::Result) return {r->Expr, {}};
  respNodes shown = respToNodes(r, nullptr, 0);
  NodeP node = shown.list.empty()       ? EmptyN()
               : shown.list.size() == 1 ? shown.list.front()
                                        : LeftAlignedColumnN(spacing, shown.list);
  return {nullptr,
          {std::move(node), shown.altText ? shown.altText : AltTextFn(emptyAltText)}};
}

// The order controls: 1 for Linear, 2 for Quadratic, else the spin box.
std::int32_t readOrder(const ApproxWidgets& w) {
  // The radio buttons win over the spin box, which keeps its number while disabled: with Linear
  // checked and 5 in the box, the order is 1.
  if (w.Linear.Checked()) return 1;
  if (w.Quadratic.Checked()) return 2;
  return w.Order.Value();
}

// Sets the controls from the stored record; the spin box bounds the order.
void chooseOrderControls(const ApproxWidgets& w, const Approx& stored) {
  // A pole is tested first because it counts only under Custom: order 2 with a pole must show as
  // Custom, 2 and a checked box, not as Quadratic. Without a pole, order 1 or 2 comes back as
  // Linear or Quadratic even if it was entered under Custom.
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

// Any answer other than an error gives an empty map, which also removes the frames of an earlier
// error.
HighlightMap errorHighlights(const ElementResponseP& r) {
  HighlightMap map;
  if (!r || r->Status != ResponseStatus::Error || !r->Error) return map;
  // Errors about blanks point at nothing worth framing.
  if (r->Error->Flags & kErrorIncomplete) return map;
  for (const ExprP& e : r->Error->Highlight) map[e] = kErrorHighlight;
  return map;
}

}  // namespace

std::shared_ptr<const approxWindowParts> addApproxWindow(
    const Approx& stored, bool blank, const qt::MultiState<Approx>& approxList,
    const qt::MultiState<RequestP>& requests, const qt::State<ResponseP>& response,
    const qt::State<Style>& style, const qt::Pkg& documentScope) {
  auto parts = std::make_shared<approxWindowParts>();
  const BlankFlagT blankFlag(blank);
  // The window gets a scope of its own so that it can go alone, through scope.dispose, or together
  // with the document.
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
  // Set after custom listens for toggles, so it follows the choice, and before order and pole are
  // created, so they start from the stored values.
  chooseOrderControls(w, stored);
  // Custom needs no listener here: choosing it unchecks Linear or Quadratic, and that toggle
  // causes a new reading.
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

  parts->variable = setupVarField(w.Variable, pkg, kVariableMethod, stored.Variable, style);
  const qt::State<ExprP> variable = parts->variable.Value;
  // Starts empty because the input editor needs it now, while the answer that fills it depends on
  // the editor's own root. The watch on errorMap further down closes this loop.
  const qt::State<HighlightMap> highlights = qt::UseState<HighlightMap>({}, {}, pkg);
  Editor inputEditor;
  inputEditor.Type = kEditorField;
  inputEditor.InitExpr = stored.Input;
  inputEditor.Style = style;
  inputEditor.Actions = CreateEditorActions(pkg);
  inputEditor.HighlightMap = highlights;
  parts->input = setupEditorParts(w.Input, pkg, inputEditor);
  const qt::State<ExprP> input = parts->input->states.root;

  const qt::State<Approx> record = qt::UsePartialState5(
      approxList, variable, input, cond, order, pole, pkg, [variable, input, cond, order, pole] {
        return Approx{variable.Val(), input.Val(), cond.Val(), order.Val(), pole.Val()};
      });
  // Disposing the scope is the removal: it takes the window and its entry in the list together.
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
  // The lookup uses the current element, so after an edit a response that holds only the earlier
  // element yields null, and the output is empty until the new one is answered.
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

  const qt::State<approxOutput> output =
      qt::ConvertState(answer, w.Output, pkg, [style](const ElementResponseP& r) {
        return toOutput(r, style.peekValue().RespSpacing);
      });
  // The read-only editor is built when a result follows anything else and
  // takes every further result as its new root, as a fresh one would show
  // it: building an editor costs far more than laying out a result.
  const qt::State<bool> showsResult =
      qt::ConvertState(answer, {}, pkg, [](const ElementResponseP& r) {
        return r && r->Status == ResponseStatus::Result;
      });
  // One action set serves every read-only editor the output gets in turn.
  const EditorActionsP outputActions = CreateEditorActions(pkg);
  // The outer pointer is a cell shared with the returned parts, so their holder sees the current
  // editor; the inner one is null while a message is shown.
  const auto outputEditor = std::make_shared<std::shared_ptr<const editorParts>>();
  showsResult.SwitchContext(pkg, [w, showsResult, output, style, outputActions,
                                  outputEditor](const qt::Pkg& sub) {
    if (!showsResult.Val()) {
      outputEditor->reset();
      const qt::State<NodeAlt> shown =
          qt::UseState1(output, {}, sub, [output] { return output.Val().Node; });
      SetupNodeView(w.Output, sub, "メッセージ", shown, style);
      return;
    }
    Editor view;
    view.Type = kEditorField | kEditorReadOnly;
    view.InitExpr = output.Val().Result;
    view.Style = style;
    view.Actions = outputActions;
    const std::shared_ptr<const editorParts> e = setupEditorParts(w.Output, sub, view);
    *outputEditor = e;
    output.OnTxnFinish(sub, [e, output] {
      const ExprP& result = output.Val().Result;
      // Result is null when this transaction turned the output into a message, which the other
      // branch shows. An unchanged expression is skipped too, so the scroll position is reset only
      // for a new result.
      if (!result || result == e->states.root.Val()) return;
      e->states.root.Set(result);
      e->scroll.Set({});
    });
  });
  window.Show();

  parts->window = window;
  parts->highlights = highlights;
  parts->element = element;
  parts->answer = answer;
  parts->output = output;
  parts->outputEditor = outputEditor;
  return parts;
}

// The returned parts are dropped here; the window stays, since its scope belongs to documentScope.
void AddApproxWindow(const Approx& stored, bool blank, const qt::MultiState<Approx>& approxList,
                     const qt::MultiState<RequestP>& requests, const qt::State<ResponseP>& response,
                     const qt::State<Style>& style, const qt::Pkg& documentScope) {
  addApproxWindow(stored, blank, approxList, requests, response, style, documentScope);
}

}  // namespace ui
