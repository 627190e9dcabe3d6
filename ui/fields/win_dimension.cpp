/*
 * Loads the popup form, fills seven pairs of spin boxes from the exponents of a dimension, and
 * only then lets edits flow from the boxes into the state. The flow is one way: nothing here
 * writes the state back to the boxes.
 */
#include "ui/fields/win_dimension.h"

#include <array>
#include <utility>

#include "ng/store/frac64.h"
#include "ui/forms/forms.h"

namespace ui {

DimWindow CreateDimWindow(const ng::Dimension& d, const qt::Pkg& pkg) {
  const qt::Window<DimWidgets> window =
      qt::LoadWindow<DimWidgets>(Form("dimensionWindow"), qt::WinPopup, {}, pkg);
  const DimWidgets& w = *window.Widgets;
  const auto hide = [window] { window.Hide(); };
  w.Close.OnClick(pkg, hide);
  window.OnEnterKey(pkg, hide);

  const qt::State<ng::Dimension> state = qt::UseState(d, {}, pkg);
  // In base order: length, mass, time, current, temperature, amount,
  // luminous flux.
  const std::array<std::pair<qt::SpinBox, qt::SpinBox>, ng::kBaseCount> boxes{{
      {w.LengthN, w.LengthD},
      {w.MassN, w.MassD},
      {w.TimeN, w.TimeD},
      {w.CurrentN, w.CurrentD},
      {w.TempN, w.TempD},
      {w.AmountN, w.AmountD},
      {w.FluxN, w.FluxD},
  }};
  for (ng::BaseUnit base = 0; base < ng::kBaseCount; ++base) {
    // An exponent of 1/2 puts 1 in the first box and 2 in the second.
    const auto [num, den] = ng::Unpack64(d.PowerOf(base));
    boxes[base].first.SetValue(static_cast<int>(num));
    boxes[base].second.SetValue(static_cast<int>(den));
  }
  // Followed only now, so that filling the boxes sets nothing.
  for (ng::BaseUnit base = 0; base < ng::kBaseCount; ++base) {
    const auto [numBox, denBox] = boxes[base];
    const auto edited = [state, base, numBox = numBox, denBox = denBox] {
      const ng::Frac64 f = ng::ReduceF(numBox.Value(), denBox.Value());
      // Starts from the current value, not from `d`, so that the other six exponents keep their
      // earlier edits.
      state.Set(state.Val().WithNewPower(base, f));
    };
    numBox.OnChange(pkg, edited);
    denBox.OnChange(pkg, edited);
  }
  return {window, state};
}

}  // namespace ui
