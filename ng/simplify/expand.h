#pragma once
// Products multiplied out over sums: the expansion step that Simplify runs
// after every rule pass under the run's expansion policy (0 never, 2 always,
// anything else automatic: an expansion is kept only when it has no more
// terms than its input), and the distributions through which the rules read
// an expression as a list of additive terms.
//
// An expansion is bounded before anything is built: its term count is
// predicted from the list lengths in 32 bits and compared with the most
// operands of a sum (32767).

#include <span>
#include <vector>

#include "ng/run/memory_context.h"
#include "ng/simplify/few_exprs.h"
#include "ng/store/expr.h"
#include "ng/store/expr_items.h"

namespace ng {

// The terms x stands for: the operands of a sum; for a product with exactly
// one sum factor, each of its terms times the other factors, simplified; x
// alone otherwise. Always a new list.
std::vector<Expr> distributeL(MemoryContext& ctx, Expr x);
// The same terms appended to a list.
void appendDistributed(MemoryContext& ctx, Expr x, std::vector<Expr>& out);
// A product over its only sum factor as a canonical sum; anything else as it
// is.
Expr distribute1(MemoryContext& ctx, Expr x);
// x = distribute1(Simplify(x)).
void distribute(MemoryContext& ctx, Expr& x);
// The simplified additive terms of x after distribution: the terms of a sum,
// or of a quotient's distributed numerator each over the denominator.
std::vector<Expr> dispatchDenominator(MemoryContext& ctx, Expr x);
// The same terms appended to a short list.
void dispatchDenominatorInto(MemoryContext& ctx, Expr x, FewExprs& out);

// The policy step of Simplify on a node that has just been through its rule
// pass.
Expr expand(MemoryContext& ctx, Expr x);

// The products of multiplying out every sum factor (and integer power of a
// sum) of the terms; InputCount counts the terms of the sum factors (1 for a
// term without one). Not ok when no term has a sum factor, or when the
// predicted count passes the limit and failOnLimit is false; past the limit
// with failOnLimit the expansion fails with error 1. A sum factor's own terms
// are expanded first, failing past the limit whatever failOnLimit says.
struct Expansion {
  std::vector<Expr> Products;
  std::int64_t InputCount = 0;
  bool Ok = false;
};
Expansion expand(MemoryContext& ctx, ExprItems terms, bool failOnLimit);

// p * q for every p of a, then every q of b, as canonical products (not
// simplified).
std::vector<Expr> expandTermsProduct(MemoryContext& ctx, std::span<const Expr> a,
                                     std::span<const Expr> b);

// The terms of a and of b (the operands of a matrix sum, else the operand
// alone) over which an inner or cross product is distributed: ok under policy
// 2 when either has two or more, under the other policies when exactly one
// has; not ok gives empty lists.
struct VectorTerms {
  ExprItems A;
  ExprItems B;
  bool Ok = false;
};
VectorTerms vectorTermsForExpandDistribute(MemoryContext& ctx, Expr a, Expr b);

}  // namespace ng
