#pragma once
// Like factors merged by adding exponents: factor lists become exponent
// vectors over a shared basis of bases (a denominator's exponents entering
// negated), vectors merge base by base, and a test tells whether a power
// x^y simplifies to something other than itself.

#include <span>
#include <utility>
#include <vector>

#include "ng/run/memory_context.h"
#include "ng/simplify/expr_basis.h"
#include "ng/simplify/few_exprs.h"
#include "ng/simplify/power_split.h"
#include "ng/simplify/simplify.h"
#include "ng/store/expr.h"

namespace ng {

namespace power_detail {

// The simplified canonical sum of the exponents of one base, and the
// simplified difference x - y of two exponents.
Expr sumOfExponents(MemoryContext& ctx, std::span<const Expr> exponents);
Expr differenceOfExponents(MemoryContext& ctx, Expr x, Expr y);

inline bool isZeroExponent(const Expr& e) {
  return IsZero(e);
}

}  // namespace power_detail

// The exponent vector of numerator factors minus denominator factors (any
// ranges of Expr): each factor b^y counts as base b with exponent y, any other
// factor f as f with exponent 1; equal bases add their exponents, a base of
// the denominator subtracts, zero exponents vanish. Entry order: numerator
// bases, then denominator-only bases, then common ones (as combine gives it).
template <class Num, class Den>
ExprVector vectorizePower2(MemoryContext& ctx, const Num& num, const Den& den, ExprBasis& b) {
  auto split = [&ctx](Expr x) { return shiftPower(ctx.Mem(), x); };
  auto reduce = [&ctx](std::span<const Expr> es) { return power_detail::sumOfExponents(ctx, es); };
  ExprVector a = vectorize(num, b, split, power_detail::isZeroExponent, reduce);
  if (std::empty(den)) return a;
  const ExprVector d = vectorize(den, b, split, power_detail::isZeroExponent, reduce);
  return combine(a, d, Expr::Integer(0), power_detail::isZeroExponent,
                 [&ctx](Expr x, Expr y) { return power_detail::differenceOfExponents(ctx, x, y); });
}

template <class Factors>
ExprVector vectorizePower(MemoryContext& ctx, const Factors& factors, ExprBasis& b) {
  return vectorizePower2(ctx, factors, std::span<const Expr>(), b);
}

// a + b base by base, exponents summed and simplified, zeros dropped.
ExprVector combinePower(MemoryContext& ctx, const ExprVector& a, const ExprVector& b);

// The powers b^y of a vector's entries, in its order (unshiftPower).
FewExprs powersOf(MemoryContext& ctx, const ExprVector& v, const ExprBasis& b);

// The simplified x^y when it differs from the plain power node (x itself for
// y = 1 when x is an integer, a power, a product or a quotient); false when
// x^y would stay as it is, and then, where the power was simplified to find
// that out, that simplified (marked) power, else a null handle.
std::pair<Expr, bool> powerComponentCheckReducible(MemoryContext& ctx, Expr y, Expr x);

}  // namespace ng
