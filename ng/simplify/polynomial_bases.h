#pragma once
// One polynomial, one factor. A sum that a product keeps as a factor may stand
// beside the same polynomial in another form: 1 + (x + y)^2 beside
// 1 + x^2 + 2xy + y^2, which a product of the first with another factor
// expands into; or beside the expansion of two other factors, (3 + a)(1 + x^2)
// beside 3 + 3x^2 + a + ax^2. Collected as different bases, they neither
// merge nor cancel, and every sum brought over their common multiple carries
// the surplus factor multiplied into its numerator. Such bases are told by a
// fingerprint (the polynomial's value modulo a prime, with every other
// subexpression a value of its structural hash), confirmed by multiplying out
// both sides, and merged into the form that is multiplied out.

#include <span>

#include "ng/run/memory_context.h"
#include "ng/simplify/expr_basis.h"
#include "ng/store/expr.h"
#include "ng/store/expr_items.h"
#include "ng/store/memory.h"

namespace ng {

// Whether the factors of both lists (powers b^y read as b) may hold one polynomial twice:
// two sums with integer exponents of which one is not multiplied out (a term
// holds a sum factor), or three or more such sums. False whenever merging
// cannot change anything, which is what the rules' shortcuts ask.
bool mayHoldOnePolynomialTwice(const Memory& m, std::span<const Expr> factors,
                               std::span<const Expr> more = {});
bool mayHoldOnePolynomialTwice(const Memory& m, const ExprItems& factors, const ExprItems& more);

// Merges, in an exponent vector over the basis, the sum bases with integer
// exponents that are one polynomial (their exponents added onto the one that
// is multiplied out) and the pairs whose product is another base (as far as
// their exponents have the same sign, moved onto that base). Entries whose
// exponent becomes 0 are dropped. Whether anything merged.
bool mergePolynomialBases(MemoryContext& ctx, ExprVector& v, ExprBasis& basis);

}  // namespace ng
