/*
 * Builds the graph options window and merges its controls into a single GraphConfig State. The
 * stored options are written into the controls first, each control then feeds its own State, and a
 * derived State joins the four. The window is only shown and hidden after that, so the controls
 * keep their values between openings within one scope.
 */
#include "ui/win_graph/graph_config_dialog.h"

#include "qt/derived_state.h"
#include "qt/input_state.h"
#include "ui/color/win_color.h"
#include "ui/forms/forms.h"

namespace ui {

GraphConfigWindow CreateGraphConfigWindow(std::int32_t lineWidth, util::Color backgroundColor,
                                          bool showAxis, bool showGrid, const qt::Pkg& pkg) {
  const qt::Window<GraphConfigWidgets> window =
      qt::LoadWindow<GraphConfigWidgets>(Form("graphConfigWindow"), qt::WinNoMinMax, {}, pkg);
  const GraphConfigWidgets& w = *window.Widgets;
  // Hidden at once when the build ends, not only when it is deleted later:
  // a modal window left on screen would block the graph window.
  pkg.push([window] { window.Hide(); });
  w.Close.OnClick(pkg, [window] { window.Hide(); });
  // The keys click the Close button instead of hiding the window themselves, so closing has one
  // path.
  window.OnEnterKey(pkg, [close = w.Close] { close.Click(); });
  window.OnCloseShortcut(pkg, [close = w.Close] { close.Click(); });

  // These come before the States below, whose getters read the values back from the controls.
  w.LineWidth.SetValue(lineWidth);
  w.ShowAxis.SetChecked(showAxis);
  w.ShowGrid.SetChecked(showGrid);
  const util::Color& c = backgroundColor;
  const qt::State<util::Color> colour =
      SetupColorButton(w.BackgroundColor, c.H, c.S, c.L, c.T, pkg);
  // bind_front fixes the spin box as the object of OnChange, leaving a callable that takes just
  // the remaining subscription arguments.
  const qt::State<std::int32_t> width = qt::UseInputState1(
      std::bind_front(&qt::SpinBox::OnChange, w.LineWidth), {}, pkg,
      [box = w.LineWidth] { return static_cast<std::int32_t>(box.Value()); });
  const qt::State<bool> axis =
      qt::UseInputState1(std::bind_front(&qt::CheckBox::OnToggle, w.ShowAxis), {}, pkg,
                         [box = w.ShowAxis] { return box.Checked(); });
  const qt::State<bool> grid =
      qt::UseInputState1(std::bind_front(&qt::CheckBox::OnToggle, w.ShowGrid), {}, pkg,
                         [box = w.ShowGrid] { return box.Checked(); });
  // A change in one of the four rebuilds the whole GraphConfig from the current values of all of
  // them.
  const qt::State<GraphConfig> config =
      qt::UseState4(width, colour, axis, grid, {}, pkg, [width, colour, axis, grid] {
        return GraphConfig{width.Val(), colour.Val(), axis.Val(), grid.Val()};
      });
  return {window, config};
}

qt::State<GraphConfig> setupGraphConfigDialog(const GraphConfig& stored, const qt::Action& show,
                                              const qt::Widget& owner, const qt::Pkg& pkg) {
  const GraphConfigWindow dialog = CreateGraphConfigWindow(
      stored.LineWidth, stored.BackgroundColor, stored.ShowAxis, stored.ShowGrid, pkg);
  // Modal, so it opens over the window it blocks.
  show.OnTrigger(pkg, [window = dialog.Window, owner] { window.DisplayOver(owner); });
  return dialog.Config;
}

}  // namespace ui
