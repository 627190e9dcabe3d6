/*
 * Creates, shows and binds the window of physical constants. Creation adds what the Qt version
 * calls for, and Display then takes either the direct way or the detour through the loading
 * window. Copies of the window value share the Loaded flag, so a first showing made through one
 * copy counts for the others too. The check boxes edit one list of names, not separate flags.
 */
#include "ui/options/win_constants.h"

#include "qt/control_bindings.h"
#include "qt/gui_tasks.h"
#include "qt/toolkit.h"
#include "ui/forms/forms.h"

namespace ui {

ConstantsWindow CreateConstantsWindow(const FontSetting& uiFont, const qt::Pkg& pkg) {
  ConstantsWindow window{CreateOptionWindow<ConstantsWidgets>(Form("constantsWindow"), pkg),
                         std::nullopt, std::make_shared<bool>(false)};
  // Qt 5's default font may lack the symbols; Qt 6 shows the window slowly
  // the first time, so a loading window stands in until it is up.
  if (qt::MajorVersion() == 5 && uiFont.Default) {
    window.Window.SetStyleSheet(kConstantsFontRule);
  }
  if (qt::MajorVersion() == 6) window.Loading = CreateLoadingWindow(window.RawTitle, pkg);
  return window;
}

void Display(const ConstantsWindow& window) {
  // The flag is read only when a loading window exists, so under Qt 5 the window is shown directly
  // each time.
  if (!window.Loading || *window.Loaded) {
    window.Window.Display();
    return;
  }
  window.Loading->Display();
  // Posting the slow showing as a task lets control return to the event loop first, so the loading
  // window can be painted. The task holds its own copy of the window, as the reference may be gone
  // by then.
  qt::Schedule([window] {
    window.Window.Display();
    *window.Loaded = true;
    // The loading window goes last, so there is no gap with neither window on screen.
    window.Loading->Hide();
  });
}

qt::State<std::vector<Constant>> rawSetup(const ConstantsWindow& window,
                                          const std::vector<Constant>& names, const qt::Pkg& pkg) {
  const ConstantsWidgets& w = *window.Window.Widgets;
  // The strings are the stored names and must match those in existing documents. Starting from an
  // empty list, checking the proton box and then the electron box gives proton_mass,
  // electron_mass.
  return qt::BindCheckBoxes<Constant>(
      names, pkg,
      {{w.ElementaryCharge, {"elementary_charge"}},
       {w.ElementaryChargeCGS, {"elementary_charge_cgs"}},
       {w.ElectronMass, {"electron_mass"}},
       {w.ProtonMass, {"proton_mass"}},
       {w.NeutronMass, {"neutron_mass"}},
       {w.SpeedOfLight, {"speed_of_light"}},
       {w.ElectricConstant, {"electric_constant"}},
       {w.MagneticConstant, {"magnetic_constant"}},
       {w.GravitationalConstant, {"gravitational_constant"}},
       {w.GravitationalAcceleration, {"gravitational_acceleration"}},
       {w.PlanckConstant, {"planck_constant"}},
       {w.ReducedPlanckConstant, {"reduced_planck_constant"}},
       {w.BoltzmannConstant, {"boltzmann_constant"}},
       {w.StefanBoltzmannConstant, {"stefan_boltzmann_constant"}},
       {w.AvogadroConstant, {"avogadro_constant"}},
       {w.MolarGasConstant, {"molar_gas_constant"}},
       {w.FaradayConstant, {"faraday_constant"}},
       {w.MolarGasVolume, {"molar_gas_volume"}},
       {w.MolarGasVolumeSTP, {"molar_gas_volume_stp"}}});
}

}  // namespace ui
