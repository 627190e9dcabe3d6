#pragma once
// The advanced-options window: the document's simplification and calculus
// policies, edited through the OK/Cancel/Apply binding.

#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget_record.h"
#include "ui/document/data_adv.h"
#include "ui/optsetup/optsetup.h"

namespace ui {

struct AdvOptWidgets {
  qt::ComboBox SineCosine, ExpandPolicy, DenominatorPolicy;
  qt::CheckBox ChainRuleOnFallbackDeps, NumericIntegralEnabled, DiffIntoIntegral,
      CalculusOnUnknownPower, CasualSubst, AlwaysMergePower, CancelArcTrig;
  qt::PushButton Ok, Cancel, Apply;
};
ZENTRIVO_WIDGET_RECORD(AdvOptWidgets, SineCosine, ExpandPolicy, DenominatorPolicy,
                       ChainRuleOnFallbackDeps, NumericIntegralEnabled, DiffIntoIntegral,
                       CalculusOnUnknownPower, CasualSubst, AlwaysMergePower, CancelArcTrig, Ok,
                       Cancel, Apply)

using AdvOptWindow = OptionWindow<AdvOptWidgets>;

// The window of the form "advancedOptionsWindow", made once.
AdvOptWindow CreateAdvOptWindow(const qt::Pkg& pkg);

// The widgets show the value; the State is the options they show. A stored
// policy that no option stands for selects nothing and stays as it is
// until an option is chosen.
qt::State<AdvOpt> rawSetup(const AdvOptWindow& window, const AdvOpt& value, const qt::Pkg& pkg);

}  // namespace ui
