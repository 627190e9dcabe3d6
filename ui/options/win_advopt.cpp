/*
 * Binds the advanced-options form to a single AdvOpt value. Each combo box and check box first
 * becomes a State of its own, started from the matching stored field. A derived State then
 * rebuilds the complete AdvOpt from the current values whenever one of them changes.
 */
#include "ui/options/win_advopt.h"

#include "qt/control_bindings.h"
#include "qt/derived_state.h"
#include "ui/forms/forms.h"

namespace ui {

AdvOptWindow CreateAdvOptWindow(const qt::Pkg& pkg) {
  return CreateOptionWindow<AdvOptWidgets>(Form("advancedOptionsWindow"), pkg);
}

qt::State<AdvOpt> rawSetup(const AdvOptWindow& window, const AdvOpt& value, const qt::Pkg& pkg) {
  const AdvOptWidgets& w = *window.Window.Widgets;
  // True means sin²x is preferred, so it is cos²x that gets rewritten; false is the reverse.
  const auto sine =
      qt::BindComboBox<bool>(w.SineCosine, pkg, value.PreferSineSquared,
                             {{"cos²x → 1 - sin²x", true}, {"sin²x → 1 - cos²x", false}});
  const auto expand =
      qt::BindComboBox<ui::ExpandPolicy>(w.ExpandPolicy, pkg, value.ExpandPolicy,
                                         {{"しない", {"never_exapnd"}},
                                          {"自動判断（スカラー限定）", {"auto_expand"}},
                                          {"いつも", {"always_expand"}}});
  const auto denominator = qt::BindComboBox<ui::DenominatorPolicy>(
      w.DenominatorPolicy, pkg, value.DenominatorPolicy,
      {{"しない", {"never_dispatch"}},
       {"共通因数があるとき", {"common_base_dispatch"}},
       {"共通因数があるとき（係数の因数を含む）", {"common_base_gcd_dispatch"}}});
  const auto chain =
      qt::BindCheckBox(w.ChainRuleOnFallbackDeps, value.ChainRuleOnFallbackDeps, pkg);
  const auto numeric =
      qt::BindCheckBox(w.NumericIntegralEnabled, value.NumericIntegralEnabled, pkg);
  const auto diff = qt::BindCheckBox(w.DiffIntoIntegral, value.DiffIntoIntegral, pkg);
  const auto power = qt::BindCheckBox(w.CalculusOnUnknownPower, value.CalculusOnUnknownPower, pkg);
  const auto subst = qt::BindCheckBox(w.CasualSubst, value.CasualSubst, pkg);
  const auto merge = qt::BindCheckBox(w.AlwaysMergePower, value.AlwaysMergePower, pkg);
  const auto arcTrig = qt::BindCheckBox(w.CancelArcTrig, value.CancelArcTrig, pkg);
  // This list must name each State that the function below reads. One left out would still be
  // read, but a change to it alone would not bring the result up to date.
  return qt::UseStateN<AdvOpt>(
      {sine.node(), expand.node(), denominator.node(), chain.node(), numeric.node(), diff.node(),
       power.node(), subst.node(), merge.node(), arcTrig.node()},
      {}, pkg, [=] {
        // The values are matched to AdvOpt by position, so their order matters. The seven
        // check-box values stand side by side with the same type, so swapping two would still
        // compile and exchange the two settings.
        return AdvOpt{sine.Val(), expand.Val(), denominator.Val(), chain.Val(), numeric.Val(),
                      diff.Val(), power.Val(),  subst.Val(),       merge.Val(), arcTrig.Val()};
      });
}

}  // namespace ui
