#pragma once
// The automatic expansion of a sum whose every term holds one sum factor, or
// a power of one: (1 + y)^5 c1 + (1 + y)^5 (1 - c^2)(6 - c^2) + ... Multiplied
// out whole, the other factors may collapse into a few terms and make the
// expansion short enough to keep, the shared factor multiplied out with
// them: eighteen terms where three would do. The shared factor stays a
// factor instead: the rest of each term is summed and simplified on its own,
// and the product of the two is simplified, which expands it where that is
// no longer than its input.

#include <optional>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// For a sum of two or more terms that share a sum factor (the least integer
// power of it in any term), the simplified product of that factor and the
// simplified sum of what the terms hold besides; none when the terms share
// none.
std::optional<Expr> expandAroundSharedSumFactors(MemoryContext& ctx, Expr sum);

}  // namespace ng
