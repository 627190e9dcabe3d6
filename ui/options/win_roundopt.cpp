/*
 * Maps two radio buttons and a digits box to one integer, with -1 standing for no rounding. The
 * widgets are set from the stored value first, and the States are then built by reading the
 * widgets back, so they start from what the form shows.
 */
#include "ui/options/win_roundopt.h"

#include <functional>

#include "qt/input_state.h"
#include "ui/forms/forms.h"

namespace ui {

RoundOptWindow CreateRoundOptWindow(const qt::Pkg& pkg) {
  return CreateOptionWindow<RoundOptWidgets>(Form("roundingOptionWindow"), pkg);
}

qt::State<std::int32_t> rawSetup(const RoundOptWindow& window, std::int32_t digits,
                                 const qt::Pkg& pkg) {
  const RoundOptWidgets& w = *window.Window.Widgets;
  if (digits == -1) {
    w.RoundingDisabled.SetChecked(true);
  } else {
    w.RoundingEnabled.SetChecked(true);
    w.NumDigits.SetValue(digits);
  }
  const qt::RadioButton enabledButton = w.RoundingEnabled;
  const qt::State<bool> enabled =
      qt::UseInputState1(std::bind_front(&qt::RadioButton::OnToggle, enabledButton), {}, pkg,
                         [enabledButton] { return enabledButton.Checked(); });
  enabled.Watch(pkg, [w, enabled] {
    const bool on = enabled.Val();
    w.NumDigits.SetEnabled(on);
    w.NumDigitsLabel1.SetEnabled(on);
    w.NumDigitsLabel2.SetEnabled(on);
  });
  const qt::SpinBox box = w.NumDigits;
  // Both signals are needed, since a new number and a toggle can each change the result. With 5 in
  // the box, switching rounding off gives -1, and switching it on again gives 5.
  return qt::UseInputState2(std::bind_front(&qt::SpinBox::OnChange, box),
                            std::bind_front(&qt::RadioButton::OnToggle, enabledButton), {}, pkg,
                            [box, enabledButton]() -> std::int32_t {
                              return enabledButton.Checked() ? box.Value() : -1;
                            });
}

}  // namespace ui
