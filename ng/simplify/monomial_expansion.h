#pragma once
// The sum that simplifying an expansion's products gives, computed from its
// terms as polynomials when every factor is a monomial (an integer times
// symbols to integer powers): like terms are collected in a table keyed by
// the monomial's exponents, powers of sums by squaring polynomials, and only
// the collected terms are built, each as the product rule and the sum rule
// would leave it. (a + b)^14 becomes 15 terms without its 16384 products.

#include <optional>
#include <span>

#include "ng/run/memory_context.h"
#include "ng/simplify/expansion_plan.h"
#include "ng/store/expr.h"

namespace ng {

// simplify1 of the raw sum of the terms' products, cell for cell; none
// when a factor is no monomial, when a product's coefficient, a collected
// coefficient or an exponent leaves 32 bits, or when a flagged factor is not
// the form the rules would have built (its cells would then show in the
// result).
std::optional<Expr> collectedExpansion(MemoryContext& ctx, std::span<const ClassifiedTerm> terms);

}  // namespace ng
