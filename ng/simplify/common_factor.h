#pragma once
// Common-factor extraction, the last step of Simplify: a sum becomes the
// product of what all its terms share and the sum of what remains. Shared
// are the greatest common divisor of the integer coefficients, signed so
// that in the remaining sum the term whose rest comes first in the run's
// order has a positive coefficient, and every base that is a factor of every
// term, raised to the part of its exponent that all terms have:
//
//   6x²y + 4xy²  ->  2·x·y·(3x + 2y)        y − x  ->  −1·(x − y)
//
// A complex exponential counts as a power of a marker base (the built-in
// symbol kSymMarker, which never reaches a result), so e^(2a) + e^(3a) gives
// e^(2a)·(1 + e^a). Expressions that are not sums, and sums with nothing to
// take out, come back unchanged; the rest sum always keeps every term.

#include <vector>

#include "ng/run/memory_context.h"
#include "ng/simplify/few_exprs.h"
#include "ng/store/expr.h"
#include "ng/store/expr_items.h"
#include "ng/store/int32.h"

namespace ng {

// What a list of canonical terms shares: their sum is G times the common
// factors times Rest. Not ok when nothing is common and G is 1. Error 2 when
// subtracting a shared exponent overflows 32-bit fractions.
struct CommonFactors {
  Int32 G{1};
  // The usual few, on the stack.
  FewExprs Common;
  Expr Rest;
  bool Ok = false;
  // Whether the product of the parts is no canonical product (the rest is a
  // quotient) and is to be simplified once more.
  bool Settle = false;
};
CommonFactors antidistribute(MemoryContext& ctx, ExprItems terms);

// x with its common factors taken out when x is a sum that has any (the
// canonical product of G when not 1, the common factors and the rest sum);
// x itself otherwise. Where simplifying that product again would change it
// (a term of the rest left over a sum that the sum rule distributes or the
// policy expands), the product is simplified once more, so that Simplify's
// result is its own simplification.
Expr antidistribute(MemoryContext& ctx, Expr x);

}  // namespace ng
