/*
 * Builds the one table of rules by node kind: the first Get lets each family register into a local
 * table, then every call shares it.
 */
#include "ng/simplify/simplify_rules.h"
#include "util/panic.h"

namespace ng {

const SimplifyRules& SimplifyRules::Get() {
  // Threads racing to the first call wait for one build; an Add function must not call Get, as
  // re-entering this initialization is undefined.
  static const SimplifyRules rules = [] {
    SimplifyRules r;
    AddSumRules(r);
    AddProductRules(r);
    AddTrigRules(r);
    AddComplexPartRules(r);
    AddMatrixRules(r);
    AddPowerRules(r);
    AddQuotientRules(r);
    AddLogarithmRules(r);
    AddCommonFactorRule(r);
    AddDiffNodeRules(r);
    return r;
  }();
  return rules;
}

void SimplifyRules::Set(ExprType type, SimplifyRule rule) {
  SimplifyRule& slot = byKind_[static_cast<std::uint8_t>(type)];
  util::Assert(slot == nullptr && rule != nullptr, "invalid usage");
  slot = rule;
}

void SimplifyRules::SetFactorOut(SimplifyRule rule) {
  util::Assert(factorOut_ == nullptr && rule != nullptr, "invalid usage");
  factorOut_ = rule;
}

}  // namespace ng
