#pragma once
// A product over one sum that simplification would multiply out and factor
// back unchanged. Under the never-expand policy, the step after a product's
// rule pass distributes a product with exactly one sum factor over that sum,
// each term simplified, and the extraction of common factors then takes the
// other factors out again. When every factor is one that the product rule
// only multiplies in (a symbol, a function, a power over such a base) and no
// base of the other factors meets a base of a term, each product of the
// distribution is the merged factor lists, the common factors are exactly
// the other factors and the remaining sum is the sum itself: the round trip
// gives the product back. Telling that from the factors costs a fraction of
// making the round trip.

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// How many factors of the product x are sums.
int SumFactorCount(const Memory& m, Expr x);

// Whether x, a product just through its rule pass, comes back structurally
// unchanged from distribution over its only sum factor (expansion policy 0)
// followed by the extraction of common factors. False whenever that is not
// certain from x's factors alone.
bool distributionUndone(MemoryContext& ctx, Expr x);

}  // namespace ng
