#pragma once
// The rule pass of the simplifier, by node kind. Each rule family (sums,
// products, powers, ...) has its own file with an Add...Rules function that
// enters its rules here; ng/simplify/simplify_rule_table.cpp calls every such function
// once, so a new family is one more line there and the frame (ng/simplify/simplify.cpp)
// never changes. A kind without a rule passes the rule pass unchanged.
//
// The contract of every rule: it sees a node whose operands are simplified;
// it returns the node unchanged when nothing applies; whatever it builds with
// raw constructors it passes to Simplify before returning, except the results
// of the canonical constructors built from simplified parts.

#include <array>
#include <cstdint>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

using SimplifyRule = Expr (*)(MemoryContext& ctx, Expr x);

class SimplifyRules {
 public:
  // The rules every kind runs; built once, read-only afterwards.
  static const SimplifyRules& Get();

  SimplifyRule ForKind(ExprType type) const { return byKind_[static_cast<std::uint8_t>(type)]; }
  // Common-factor extraction, run after expansion on every result; none
  // leaves the result as it is. It changes sums only (the frame passes other
  // nodes by it).
  SimplifyRule FactorOut() const { return factorOut_; }

  // For the Add...Rules functions: a kind, or the extraction, gets its rule
  // once (a second registration is a programming error).
  void Set(ExprType type, SimplifyRule rule);
  void SetFactorOut(SimplifyRule rule);

 private:
  std::array<SimplifyRule, 256> byKind_{};
  SimplifyRule factorOut_ = nullptr;
};

// The rule families.
void AddSumRules(SimplifyRules& rules);
void AddProductRules(SimplifyRules& rules);
void AddTrigRules(SimplifyRules& rules);
void AddComplexPartRules(SimplifyRules& rules);
void AddMatrixRules(SimplifyRules& rules);
void AddPowerRules(SimplifyRules& rules);
void AddQuotientRules(SimplifyRules& rules);
void AddLogarithmRules(SimplifyRules& rules);
// The extraction of common factors (ng/simplify/common_factor.h).
void AddCommonFactorRule(SimplifyRules& rules);
void AddDiffNodeRules(SimplifyRules& rules);

}  // namespace ng
