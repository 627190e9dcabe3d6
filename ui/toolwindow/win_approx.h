#pragma once
// The approximation window: the series of one expression in one variable,
// about 0 or about infinity, to the chosen order, computed by the
// evaluation service. Each window is one entry of the document's
// approximation list and one Request of the document's requests, both in
// the window's own scope, a child of the document's. GUI thread only.

#include <memory>

#include "qt/controls.h"
#include "qt/multi_state.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget_record.h"
#include "qt/window.h"
#include "ui/document/data_approx.h"
#include "ui/editor/editor.h"
#include "ui/editor/nodeview.h"
#include "ui/eval/response.h"
#include "ui/fields/var_field.h"
#include "ui/typeset/highlight.h"
#include "ui/typeset/style.h"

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

// Builds and shows one window for the stored record; `blank` for a window
// added from the menu (removed without a question while unchanged).
void AddApproxWindow(const Approx& stored, bool blank, const qt::MultiState<Approx>& approxList,
                     const qt::MultiState<RequestP>& requests, const qt::State<ResponseP>& response,
                     const qt::State<Style>& style, const qt::Pkg& documentScope);

// What the output shows: a result in the read-only editor, or else a node
// with its spoken text in the message view.
struct approxOutput {
  ExprP Result;
  NodeAlt Node;
};

// The same window, giving its parts (for tests and measurements).
struct approxWindowParts {
  qt::Window<ApproxWidgets> window;
  varFieldParts variable;
  std::shared_ptr<const editorParts> input;
  // The input editor's highlights.
  qt::State<HighlightMap> highlights;
  qt::State<ElementP> element;
  qt::State<ElementResponseP> answer;
  qt::State<approxOutput> output;
  // The output's read-only editor while it shows a result, else null.
  std::shared_ptr<std::shared_ptr<const editorParts>> outputEditor;
};
std::shared_ptr<const approxWindowParts> addApproxWindow(
    const Approx& stored, bool blank, const qt::MultiState<Approx>& approxList,
    const qt::MultiState<RequestP>& requests, const qt::State<ResponseP>& response,
    const qt::State<Style>& style, const qt::Pkg& documentScope);

}  // namespace ui
