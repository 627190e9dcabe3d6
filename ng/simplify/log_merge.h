#pragma once
// Integer multiples of logarithms of numbers merged inside the terms of a
// sum, one logarithm per base: c log_b p + d log_b q = log_b(p^c q^d),
// simplified, the product computed exactly. A merge whose number would not fit 32 bits keeps the
// common divisor g of the coefficients out, g log_b(p^(c/g) q^(d/g)), and is skipped when that
// does not fit either: its terms stay as they are, since tidying the form must never turn valid
// input into an overflow failure.

#include <utility>
#include <vector>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// The new term list (the terms left alone in their order, then the merged
// logarithms base by base, in the canonical order of the bases) and true,
// when some base holds two or more such terms; else false and no list.
std::pair<std::vector<Expr>, bool> logNumCombine2(MemoryContext& ctx,
                                                  const std::vector<Expr>& terms);
// Replaces the terms by logNumCombine2's list when it merged something.
void logNumCombine(MemoryContext& ctx, std::vector<Expr>& terms);

}  // namespace ng
