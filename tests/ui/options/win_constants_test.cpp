/*
 * Tests the window for choosing physical constants, from its check boxes to the list of names it
 * commits. Most cases go through BoundConstants, which binds a window to a starting list: a test
 * toggles boxes, calls apply() and reads committed, while reopen() shows the stored list again.
 * The last two cases build the window themselves and call Display, to see when it and its loading
 * window become visible. They own their package, so they hide the window, dispose the package and
 * flush deferred deletions in that order.
 */
#include "ui/options/win_constants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "qt/toolkit.h"
#include "ui/options/bound_window.h"

namespace ui {
namespace {

using Names = std::vector<Constant>;
using BoundConstants = testing::BoundWindow<ConstantsWindow, Names>;

ConstantsWindow withDefaultFont(const qt::Pkg& pkg) {
  return CreateConstantsWindow(FontSetting{true, {}}, pkg);
}

std::vector<std::string> texts(const Names& names) {
  std::vector<std::string> out;
  for (const Constant& c : names) out.push_back(c.V);
  return out;
}

TEST(ConstantsWindow, EveryBoxShowsItsConstantAndStoresItsName) {
  using Box = qt::CheckBox ConstantsWidgets::*;
  // Row order matters: the loop checks the boxes from top to bottom, and the committed list is
  // expected in that same order.
  const struct {
    Box box;
    const char* text;
    const char* tip;
    const char* name;
  } rows[] = {
      {&ConstantsWidgets::ElementaryCharge, "e", "電気素量", "elementary_charge"},
      {&ConstantsWidgets::ElementaryChargeCGS, "e [CGS]", "電気素量 (CGS)",
       "elementary_charge_cgs"},
      {&ConstantsWidgets::ElectronMass, "mₑ", "電子の質量", "electron_mass"},
      {&ConstantsWidgets::ProtonMass, "mₚ", "陽子の質量", "proton_mass"},
      {&ConstantsWidgets::NeutronMass, "mₙ", "中性子の質量", "neutron_mass"},
      {&ConstantsWidgets::SpeedOfLight, "c", "光速", "speed_of_light"},
      {&ConstantsWidgets::ElectricConstant, "ε₀", "電気定数", "electric_constant"},
      {&ConstantsWidgets::MagneticConstant, "μ₀", "磁気定数", "magnetic_constant"},
      {&ConstantsWidgets::GravitationalConstant, "G", "万有引力定数", "gravitational_constant"},
      {&ConstantsWidgets::GravitationalAcceleration, "g", "標準重力加速度",
       "gravitational_acceleration"},
      {&ConstantsWidgets::PlanckConstant, "h", "プランク定数", "planck_constant"},
      {&ConstantsWidgets::ReducedPlanckConstant, "ħ", "換算プランク定数",
       "reduced_planck_constant"},
      {&ConstantsWidgets::BoltzmannConstant, "kʙ", "ボルツマン定数", "boltzmann_constant"},
      {&ConstantsWidgets::StefanBoltzmannConstant, "σ", "シュテファン=ボルツマン定数",
       "stefan_boltzmann_constant"},
      {&ConstantsWidgets::AvogadroConstant, "Nᴀ", "アボガドロ定数", "avogadro_constant"},
      {&ConstantsWidgets::MolarGasConstant, "R", "モル気体定数", "molar_gas_constant"},
      {&ConstantsWidgets::FaradayConstant, "F", "ファラデー定数", "faraday_constant"},
      {&ConstantsWidgets::MolarGasVolume, "Vₘ", "モル体積", "molar_gas_volume"},
      {&ConstantsWidgets::MolarGasVolumeSTP, "Vₘ [STP]", "モル体積 (STP)", "molar_gas_volume_stp"},
  };
  BoundConstants b(withDefaultFont, {});
  EXPECT_EQ(b.window.RawTitle, "物理定数");
  std::vector<std::string> want;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Each row holds a member pointer, so one loop can reach all the boxes. The local box is a
    // handle: checking it changes the real widget, as the commit below shows.
    const qt::CheckBox box = b.w().*r.box;
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(box.getPropString("text"), r.text);
    EXPECT_EQ(box.getPropString("toolTip"), r.tip);
    box.SetChecked(true);
    want.push_back(r.name);
  }
  b.apply();
  EXPECT_EQ(texts(b.committed.Val()), want);
  // Stored names check their boxes at the next opening.
  b.reopen();
  for (const auto& r : rows) EXPECT_TRUE((b.w().*r.box).Checked()) << r.name;
}

TEST(ConstantsWindow, TheListKeepsTheOrderOfEnabling) {
  BoundConstants b(withDefaultFont, {{"elementary_charge"}});
  EXPECT_TRUE(b.w().ElementaryCharge.Checked());
  // Newly checked names are appended after the stored one. Unchecking later takes out just that
  // name, and the other two keep their places.
  b.w().SpeedOfLight.SetChecked(true);
  b.w().GravitationalConstant.SetChecked(true);
  b.apply();
  EXPECT_EQ(
      texts(b.committed.Val()),
      (std::vector<std::string>{"elementary_charge", "speed_of_light", "gravitational_constant"}));
  b.w().ElementaryCharge.SetChecked(false);
  b.apply();
  EXPECT_EQ(texts(b.committed.Val()),
            (std::vector<std::string>{"speed_of_light", "gravitational_constant"}));
}

TEST(ConstantsWindow, EnablingAndDisablingOneBoxLeavesTheWindowModified) {
  BoundConstants b(withDefaultFont, {{"elementary_charge"}, {"planck_constant"}});
  // The list ends equal to the committed one, yet the window stays dirty: the mark records that a
  // change took place and does not compare values. Apply therefore still commits, once, with the
  // same two names.
  b.w().BoltzmannConstant.SetChecked(true);
  b.w().BoltzmannConstant.SetChecked(false);
  EXPECT_TRUE(b.modified());
  EXPECT_EQ(b.window.Window.Title(), "* 物理定数");
  b.apply();
  EXPECT_EQ(b.commits, 1);
  EXPECT_EQ(texts(b.committed.Val()),
            (std::vector<std::string>{"elementary_charge", "planck_constant"}));
}

TEST(ConstantsWindow, NamesWithoutABoxSurvive) {
  // A repeated name too: unchecking its box removes every occurrence.
  BoundConstants b(withDefaultFont, {{"fine_structure_constant"}, {"speed_of_light"}, {"speed_of_light"}});
  // No box stands for fine_structure_constant, so it has to pass through the commit untouched, at
  // its place ahead of the appended proton_mass.
  b.w().ProtonMass.SetChecked(true);
  b.apply();
  EXPECT_EQ(texts(b.committed.Val()),
            (std::vector<std::string>{"fine_structure_constant", "speed_of_light", "speed_of_light",
                                      "proton_mass"}));
  b.w().SpeedOfLight.SetChecked(false);
  b.apply();
  EXPECT_EQ(texts(b.committed.Val()),
            (std::vector<std::string>{"fine_structure_constant", "proton_mass"}));
}

TEST(ConstantsWindow, SerifBoxesOnlyWithTheDefaultInterfaceFont) {
  // The rows below are written for Qt 5, so the test stops here under another major version.
  ASSERT_EQ(qt::MajorVersion(), 5);
  const struct {
    const char* name;
    FontSetting font;
    bool serif;
  } rows[] = {
      {"default font", {true, {}}, true},
      {"custom font", {false, {"DejaVu Sans", 10, 0, 400}}, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    BoundConstants b([&](const qt::Pkg& pkg) { return CreateConstantsWindow(r.font, pkg); }, {});
    EXPECT_EQ(b.window.Window.getPropString("styleSheet"), r.serif ? kConstantsFontRule : "");
    // A style sheet can be set without matching the boxes, so the font really in use on one of
    // them is checked too. This needs Noto Serif to be available where the test runs.
    const std::string family = varnel_testing::fontFamilyInUse(b.w().ReducedPlanckConstant.ptr);
    if (r.serif) {
      EXPECT_EQ(family, "Noto Serif");
    } else {
      EXPECT_NE(family, "Noto Serif");
    }
  }
}

TEST(ConstantsWindow, ShownAtOnceWithoutALoadingWindow) {
  auto [pkg, dispose] = qt::CreatePkg();
  const ConstantsWindow window = withDefaultFont(pkg);
  ASSERT_EQ(qt::MajorVersion(), 5);
  EXPECT_FALSE(window.Loading);
  Display(window);
  EXPECT_TRUE(window.Window.Visible());
  window.Window.Hide();
  dispose();
  varnel_testing::flushDeferredDeletions();
}

TEST(ConstantsWindow, ALoadingWindowStandsInAtTheFirstShowingOnly) {
  // Made by hand: only Qt 6 gets one.
  auto [pkg, dispose] = qt::CreatePkg();
  ConstantsWindow window = withDefaultFont(pkg);
  // Set before Display, which shows the loading window in place of the real one when there is one.
  window.Loading = CreateLoadingWindow(window.RawTitle, pkg);
  Display(window);
  EXPECT_TRUE(window.Loading->Visible());
  EXPECT_EQ(window.Loading->Title(), "物理定数");
  EXPECT_FALSE(window.Window.Visible()) << "until the posted task runs";
  // Runs the posted task, which swaps the loading window for the real one and leaves Loaded true.
  varnel_testing::processPendingEvents();
  EXPECT_TRUE(window.Window.Visible());
  EXPECT_FALSE(window.Loading->Visible());
  EXPECT_TRUE(*window.Loaded);

  window.Window.Hide();
  // Loading is still set here, so it is the finished first showing that makes Display go straight
  // to the real window.
  Display(window);
  EXPECT_TRUE(window.Window.Visible()) << "at once from now on";
  EXPECT_FALSE(window.Loading->Visible());
  window.Window.Hide();
  dispose();
  varnel_testing::flushDeferredDeletions();
}

}  // namespace
}  // namespace ui
