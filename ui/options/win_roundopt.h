#pragma once
// The number-display window: how many significant digits numeric results
// show (-1 for all of them), edited through the OK/Cancel/Apply binding.

#include <cstdint>

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget_record.h"
#include "ui/optsetup/optsetup.h"

namespace ui {

struct RoundOptWidgets {
  qt::RadioButton RoundingDisabled, RoundingEnabled;
  qt::SpinBox NumDigits;
  qt::Label NumDigitsLabel1, NumDigitsLabel2;
  qt::PushButton Ok, Cancel, Apply;
};
ZENTRIVO_WIDGET_RECORD(RoundOptWidgets, RoundingDisabled, RoundingEnabled, NumDigits,
                       NumDigitsLabel1, NumDigitsLabel2, Ok, Cancel, Apply)

using RoundOptWindow = OptionWindow<RoundOptWidgets>;

// The window of the form "roundingOptionWindow", made once.
RoundOptWindow CreateRoundOptWindow(const qt::Pkg& pkg);

// -1 checks "all digits" and leaves the digits box as it was; any other
// value checks rounding and enters the box clamped to 2..33. The State is
// the box's value while rounding is checked, else -1.
qt::State<std::int32_t> rawSetup(const RoundOptWindow& window, std::int32_t digits,
                                 const qt::Pkg& pkg);

}  // namespace ui
