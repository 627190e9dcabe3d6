/*
 * Builds the popup that edits one graph item and joins its controls into a single GraphItem State.
 * The window is created once with its closing commands and resizing. Setup then runs for each edit
 * with that edit's scope, and it fills the plain controls before it listens to them. The two
 * line-style functions translate between stored text and box entry through one shared table.
 */
#include "ui/win_graph/graph_item_dialog.h"

#include "qt/derived_state.h"
#include "qt/input_state.h"
#include "ui/color/win_color.h"
#include "ui/editor/editor.h"
#include "ui/editor/editor_actions.h"
#include "ui/editor/resize.h"
#include "ui/forms/forms.h"

namespace ui {

namespace {

// Text and box entry are matched by position, so this order must agree with the entries of the
// form's box, and the count of 3 in the functions below with its length.
constexpr const char* kLineStyles[] = {"solid_line", "dashed_list", "dotted_line"};

}  // namespace

GraphItemWindow CreateGraphItemWindow(const qt::Pkg& pkg) {
  const qt::Window<GraphItemWidgets> window =
      qt::LoadWindow<GraphItemWidgets>(Form("graphItemWindow"), qt::WinPopup, {}, pkg);
  const GraphItemWidgets& w = *window.Widgets;
  // Hidden at once when the build ends, not only when it is deleted later:
  // a popup left on screen would take the graph window's input.
  pkg.push([window] { window.Hide(); });
  w.Close.OnClick(pkg, [window] { window.Hide(); });
  window.OnShortcut("Return Enter", 0, pkg, [window] { window.Hide(); });
  setupResize(window, kResizeWidth | kResizeHeight, pkg);
  return {window};
}

int lineStyleIndex(const LineStyle& style) {
  for (int i = 0; i < 3; ++i) {
    if (style.V == kLineStyles[i]) return i;
  }
  return 0;
}

// An index outside 0 to 2, such as the -1 of a box without a selection, gives the solid style.
LineStyle lineStyleOfIndex(int index) {
  LineStyle s;
  s.V = kLineStyles[index >= 0 && index < 3 ? index : 0];
  return s;
}

qt::State<GraphItem> Setup(const GraphItemWindow& window, const ExprP& function,
                           const LineStyle& lineStyle, util::Color color, bool hidden,
                           const std::string& description,
                           const qt::State<HighlightMap>& highlights,
                           const qt::State<Style>& style, const qt::Pkg& pkg) {
  const GraphItemWidgets& w = *window.Window.Widgets;

  Editor e;
  e.Type = kEditorField;
  e.InitExpr = function;
  e.Style = style;
  e.Actions = CreateEditorActions(pkg);
  e.ToolBarPos = 1;
  e.HighlightMap = highlights;
  const qt::State<ExprP> fn = SetupEditor(w.Function, pkg, e).first;

  // Selected before OnChange is connected, so filling the box cannot overwrite the stored style.
  w.LineStyle.SetCurrentIndex(lineStyleIndex(lineStyle));
  // The stored text, unknown ones included, stays until an entry is chosen.
  const qt::State<LineStyle> ls = qt::UseState(lineStyle, {}, pkg);
  w.LineStyle.OnChange(pkg, [ls, box = w.LineStyle] { ls.Set(lineStyleOfIndex(box.CurrentIndex())); });

  const qt::State<util::Color> colour =
      SetupColorButton(w.Color, color.H, color.S, color.L, color.T, pkg);

  // The box means visible while the item stores hidden, so both this line and the reader below
  // negate.
  w.Visible.SetChecked(!hidden);
  const qt::State<bool> isHidden =
      qt::UseInputState1(std::bind_front(&qt::CheckBox::OnToggle, w.Visible), {}, pkg,
                         [box = w.Visible] { return !box.Checked(); });

  w.Description.SetText(description);
  const qt::State<std::string> text =
      qt::UseInputState1(std::bind_front(&qt::LineEdit::OnChange, w.Description), {}, pkg,
                         [edit = w.Description] { return edit.Text(); });

  return qt::UseState5(fn, ls, colour, isHidden, text, {}, pkg, [=] {
    return GraphItem{fn.Val(), ls.Val(), colour.Val(), isHidden.Val(), text.Val()};
  });
}

}  // namespace ui
