#include "ui/options/win_constants.h"

#include "qt/control_bindings.h"
#include "qt/toolkit.h"
#include "ui/forms/forms.h"

namespace ui {

ConstantsWindow CreateConstantsWindow(const FontSetting& uiFont, const qt::Pkg& pkg) {
  ConstantsWindow window = CreateOptionWindow<ConstantsWidgets>(Form("constantsWindow"), pkg);
  // Qt 6 would first show a loading window (its first showing is slow);
  // Qt 5 needs only the font.
  if (qt::MajorVersion() == 5 && uiFont.Default) {
    window.Window.SetStyleSheet(kConstantsFontRule);
  }
  return window;
}

qt::State<std::vector<Constant>> rawSetup(const ConstantsWindow& window,
                                          const std::vector<Constant>& names, const qt::Pkg& pkg) {
  const ConstantsWidgets& w = *window.Window.Widgets;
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
