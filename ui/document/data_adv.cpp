/*
 * Sets the advanced options of a new document and translates stored options into the engine's. The
 * two policies are stored as texts and become numbers by their position in a list; the switches
 * are copied across.
 */
#include "ui/document/data_adv.h"

#include <array>
#include <string_view>

namespace ui {

AdvOpt AdvOpt_Default() {
  AdvOpt a;
  a.ExpandPolicy.V = "auto_expand";
  a.DenominatorPolicy.V = "common_base_gcd_dispatch";
  a.ChainRuleOnFallbackDeps = true;
  a.DiffIntoIntegral = true;
  return a;
}

namespace {

// The index of the text in the list, or the reported default 0.
template <class Stored>
std::int32_t loadIndex(const Stored& value, const std::array<std::string_view, 3>& texts) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (value.V == texts[i]) return static_cast<std::int32_t>(i);
  }
  // The fallback is the first entry, not the choice a new document makes.
  return missingValue(value, 0);
}

}  // namespace

std::int32_t Load(const ExpandPolicy& policy) {
  // The order of the texts is the engine's numbering, so auto_expand gives 1; reordering them
  // would change what saved files mean.
  return loadIndex(policy, {"never_exapnd", "auto_expand", "always_expand"});
}

std::int32_t Load(const DenominatorPolicy& policy) {
  return loadIndex(policy,
                   {"never_dispatch", "common_base_dispatch", "common_base_gcd_dispatch"});
}

ng::Options Load(const AdvOpt& a) {
  ng::Options o;
  o.ExpandPolicy = Load(a.ExpandPolicy);
  o.DenominatorPolicy = Load(a.DenominatorPolicy);
  // This option has no stored counterpart and is the same for each document.
  o.IndependentTangent = false;
  o.PreferSineSquared = a.PreferSineSquared;
  o.ChainRuleOnFallbackDeps = a.ChainRuleOnFallbackDeps;
  o.NumericIntegralEnabled = a.NumericIntegralEnabled;
  o.DiffIntoIntegral = a.DiffIntoIntegral;
  o.CalculusOnUnknownPower = a.CalculusOnUnknownPower;
  o.CasualSubst = a.CasualSubst;
  o.AlwaysMergePower = a.AlwaysMergePower;
  o.CancelArcTrig = a.CancelArcTrig;
  return o;
}

}  // namespace ui
