#pragma once
// The approximation window: the series of one expression in one variable,
// about 0 or about infinity, to the chosen order, computed by the
// evaluation service. Each window is one entry of the document's
// approximation list and one Request of the document's requests, both in
// the window's own scope, a child of the document's. GUI thread only.

#include <functional>
#include <utility>
#include <vector>

#include "qt/controls.h"
#include "qt/multi_state.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget_record.h"
#include "ui/document/data_approx.h"
#include "ui/eval/response.h"
#include "ui/typeset/a11y_tools.h"
#include "ui/typeset/highlight.h"
#include "ui/typeset/style.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

struct ApproxWidgets {
  qt::Widget Variable;
  qt::ComboBox Condition;
  qt::RadioButton Linear;
  qt::RadioButton Quadratic;
  qt::RadioButton Custom;
  qt::Label OrderLabel;
  qt::SpinBox Order;
  qt::CheckBox Pole;
  qt::Widget Input;
  qt::Widget Output;
};
ZENTRIVO_WIDGET_RECORD(ApproxWidgets, Variable, Condition, Linear, Quadratic, Custom, OrderLabel,
                       Order, Pole, Input, Output)

// The answer of an Element as display nodes with their spoken text.
struct ResponseNodes {
  std::vector<NodeP> Nodes;
  AltTextFn AltText;
};

// The typeset controls the window is made of. Until the variable field and
// the editor widget are at hand the defaults stand in for them: read-only
// views of the stored variable and input and of the result's nodes. The
// answer's nodes are those of the result display (respToNodes).
struct ApproxParts {
  // The variable field on the widget (input method 1); its State is the
  // variable.
  std::function<qt::State<ExprP>(const qt::Widget&, const qt::Pkg&, const ExprP& initial,
                                 const qt::State<Style>&)>
      VariableField;
  // The input editor (a field with its own tool bar and actions) showing
  // the highlights of the State given; its State is the root.
  std::function<qt::State<ExprP>(const qt::Widget&, const qt::Pkg&, const ExprP& initial,
                                 const qt::State<Style>&, const qt::State<HighlightMap>&)>
      InputEditor;
  // A read-only editor of a result, with its own actions, until the scope
  // ends.
  std::function<void(const qt::Widget&, const qt::Pkg&, const ExprP& result,
                     const qt::State<Style>&)>
      ResultView;
  // What stands in place of a result: "Loading...", the error, "Cancelled".
  std::function<ResponseNodes(const ElementResponseP&)> Nodes;
};
ApproxParts DefaultApproxParts();

// The order controls as the window reads them.
struct ApproxOrder {
  std::int32_t Order = 1;
  bool Pole = false;
};

// Builds and shows one window for the stored record; `blank` for a window
// added from the menu (removed without a question while unchanged).
void AddApproxWindow(const Approx& stored, bool blank, const qt::MultiState<Approx>& approxList,
                     const qt::MultiState<RequestP>& requests, const qt::State<ResponseP>& response,
                     const qt::State<Style>& style, const qt::Pkg& documentScope,
                     const ApproxParts& parts = DefaultApproxParts());

}  // namespace ui
