#pragma once
// How many terms an expansion keeps once its products are simplified and
// collected, told from the factors without building a product. The
// automatic policy keeps an expansion only when it has no more terms than
// its input; a product of sums nearly always has many more, and building and
// simplifying its products only to leave it undone was nearly all of the work
// of a nested derivative, at every level of it again.
//
// The count knows the factors that the product rule only merges: integers,
// symbols other than i, logarithms of non-numbers, sines and cosines, powers
// of those to integers, and powers of those or of sums to other exponents
// that stand alone in their product. A simplified product of such factors is
// its coefficient times the merged powers, but for the squares the power
// rule rewrites (sin^2 t is 1 - cos^2 t under the cosine preference), which
// bring a sum in; the sum rule distributes a product over one sum, and a
// product over several goes through its own expansion step first. The count
// follows all of that, and products are like terms exactly when their merged
// powers are equal.

#include <cstdint>
#include <optional>

#include "ng/run/memory_context.h"
#include "ng/simplify/expansion_plan.h"

namespace ng {

// The operand count of simplify1 of the raw sum of the plan's products when
// that is a sum, else 1. None when a factor is not of those kinds; when a
// product would merge a power to an exponent that is not an integer, hold
// a sum twice or a higher rewritten power (sin^4 t); when a distributed term
// would be rewritten again; when a coefficient leaves 32 bits (the rules
// report that); or when Simplify nests too near its limit (the products are
// then built, to fail where they fail). What is read is kept in the run's
// termCountCache.
std::optional<std::int64_t> expansionTermCount(MemoryContext& ctx, const ExpansionPlan& plan);

}  // namespace ng
