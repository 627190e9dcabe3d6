#pragma once
// The physical-constants window: which constants the document enables, kept
// as the list of their stored names in the order they were enabled, edited
// through the OK/Cancel/Apply binding.

#include <memory>
#include <optional>
#include <vector>

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget_record.h"
#include "ui/about/win_loading.h"
#include "ui/document/data.h"
#include "ui/document/settings.h"
#include "ui/optsetup/optsetup.h"

namespace ui {

// One box per constant, in the order of the engine's constant keys.
struct ConstantsWidgets {
  qt::CheckBox ElementaryCharge, ElementaryChargeCGS, ElectronMass, ProtonMass, NeutronMass,
      SpeedOfLight, ElectricConstant, MagneticConstant, GravitationalConstant,
      GravitationalAcceleration, PlanckConstant, ReducedPlanckConstant, BoltzmannConstant,
      StefanBoltzmannConstant, AvogadroConstant, MolarGasConstant, FaradayConstant, MolarGasVolume,
      MolarGasVolumeSTP;
  qt::PushButton Ok, Cancel, Apply;
};
ZENTRIVO_WIDGET_RECORD(ConstantsWidgets, ElementaryCharge, ElementaryChargeCGS, ElectronMass,
                       ProtonMass, NeutronMass, SpeedOfLight, ElectricConstant, MagneticConstant,
                       GravitationalConstant, GravitationalAcceleration, PlanckConstant,
                       ReducedPlanckConstant, BoltzmannConstant, StefanBoltzmannConstant,
                       AvogadroConstant, MolarGasConstant, FaradayConstant, MolarGasVolume,
                       MolarGasVolumeSTP, Ok, Cancel, Apply)

struct ConstantsWindow : OptionWindow<ConstantsWidgets> {
  // Shown in place of the window at its first showing where that showing
  // is slow (Qt 6); none under Qt 5.
  std::optional<LoadingWindow> Loading;
  // Set once the window was first shown through the loading window.
  std::shared_ptr<bool> Loaded = std::make_shared<bool>(false);
};

// The style rule of the boxes while the interface uses the toolkit's
// default font, whose symbols (ₑ, ħ, ʙ, ᴀ) the default font may lack.
inline constexpr const char* kConstantsFontRule = "QCheckBox { font-family: \"Noto Serif\"; }";

// The window of the form "constantsWindow", made once. With Qt 5 and the
// default interface font its boxes get kConstantsFontRule; with Qt 6 it
// gets its loading window.
ConstantsWindow CreateConstantsWindow(const FontSetting& uiFont, const qt::Pkg& pkg);

// Shows the window, or raises and activates it when it is visible; the
// first time with a loading window, the loading window until a posted task
// shows the window and hides it.
void Display(const ConstantsWindow& window);

// The boxes of the listed names are checked; checking a box appends its
// name, unchecking removes every occurrence, names without a box stay.
qt::State<std::vector<Constant>> rawSetup(const ConstantsWindow& window,
                                          const std::vector<Constant>& names, const qt::Pkg& pkg);

}  // namespace ui
