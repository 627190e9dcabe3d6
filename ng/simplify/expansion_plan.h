#pragma once
// An expansion before anything is multiplied: each term read as its other
// factors and its sum factors (sums, and sums to integer powers, each with
// the terms it stands for), and the product count predicted from the list
// lengths alone. The products are built from the plan by squaring and
// multiplying lists, intermediate products simplified.

#include <cstdint>
#include <optional>
#include <vector>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"
#include "ng/store/expr_items.h"

namespace ng {

struct SumFactor {
  // The sum, and the terms it stands for: its own terms, each with its sum
  // factors multiplied out.
  Expr Sum;
  std::vector<Expr> Terms;
  std::int32_t Exponent;
};

struct ClassifiedTerm {
  std::vector<Expr> Others;
  std::vector<SumFactor> Sums;
};

struct ExpansionPlan {
  std::vector<ClassifiedTerm> Terms;
  // The number of products, at most 32767.
  std::int32_t Total = 0;
  // The terms of the sum factors (1 for a term without one).
  std::int64_t InputCount = 0;
};

// Whether a factor is a sum or an integer power of one: what an expansion
// multiplies out.
bool isPlannedSumFactor(const Memory& m, Expr f);

// None when no term has a sum factor, or when the count passes the limit
// and failOnLimit is false; past the limit with failOnLimit, error 1. A sum
// factor's own terms are expanded first, failing past the limit whatever
// failOnLimit says.
std::optional<ExpansionPlan> planExpansion(MemoryContext& ctx, ExprItems terms, bool failOnLimit);

// The plan's products, term by term, each term's in the order of its
// choices: canonical, not simplified.
std::vector<Expr> expansionProducts(MemoryContext& ctx, const ExpansionPlan& plan);

}  // namespace ng
