#pragma once
// The stored advanced options of the engine and their engine form.

#include <cstdint>

#include "ng/run/options.h"
#include "ui/document/stored_enum.h"

namespace ui {

// "never_exapnd" (so spelled in stored files), "auto_expand" or
// "always_expand".
using ExpandPolicy = StoredEnum<"ui.ExpandPolicy">;
// "never_dispatch", "common_base_dispatch" or "common_base_gcd_dispatch".
using DenominatorPolicy = StoredEnum<"ui.DenominatorPolicy">;

struct AdvOpt {
  bool PreferSineSquared = false;
  ui::ExpandPolicy ExpandPolicy;
  ui::DenominatorPolicy DenominatorPolicy;
  bool ChainRuleOnFallbackDeps = false;
  bool NumericIntegralEnabled = false;
  bool DiffIntoIntegral = false;
  bool CalculusOnUnknownPower = false;
  bool CasualSubst = false;
  bool AlwaysMergePower = false;
  bool CancelArcTrig = false;
};

// A new document's: automatic expansion, common base with gcd, the chain
// rule on fallback dependencies and differentiation into integrals.
AdvOpt AdvOpt_Default();

// 0, 1 or 2; an unknown text is reported and gives 0.
std::int32_t Load(const ExpandPolicy& policy);
std::int32_t Load(const DenominatorPolicy& policy);
ng::Options Load(const AdvOpt& options);

}  // namespace ui
