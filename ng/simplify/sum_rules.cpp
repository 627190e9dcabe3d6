// The rule pass of a sum: nested sums flattened and products distributed over
// their only sum factor, logarithms of numbers merged per base, quotient
// terms brought over one common denominator, and otherwise like terms
// collected by adding their integer coefficients. Rational coefficients thus
// end up in quotients: x/2 + 1 becomes (x + 2)/2.

#include <cstdint>
#include <optional>
#include <vector>

#include "ng/simplify/coefficients.h"
#include "ng/simplify/expand.h"
#include "ng/simplify/expr_basis.h"
#include "ng/simplify/factor_lists.h"
#include "ng/simplify/few_exprs.h"
#include "ng/simplify/log_merge.h"
#include "ng/simplify/simplify.h"
#include "ng/simplify/simplify_rules.h"
#include "ng/store/int32.h"

namespace ng {

namespace {

// p1/d1 + p2/d2 + ... as one quotient over the least common multiple of the
// denominators, simplified.
Expr overCommonDenominator(MemoryContext& ctx, const std::vector<Expr>& terms) {
  auto parts = [&ctx](Expr t) {
    if (t.Type == ExprType::Div) return ctx->Take2(t);
    return std::array<Expr, 2>{t, Expr::Integer(1)};
  };
  auto [n, d] = parts(terms[0]);
  for (std::size_t i = 1; i < terms.size(); ++i) {
    const auto [ni, di] = parts(terms[i]);
    const Lcm l = lcm(ctx, d, di);
    // l.Rb = L / d and l.Ra = L / di.
    const Expr left[] = {n, l.Rb};
    const Expr right[] = {ni, l.Ra};
    const Expr sum[] = {ctx.MulL(left), ctx.MulL(right)};
    n = ctx.AddL(sum);
    d = l.L;
  }
  return Simplify(ctx, ctx.Div(n, d));
}

// Like terms collected: the coefficients of equal rests added exactly. The
// sum is exact in 64 bits (at most 32767 terms) and only the sum is checked,
// so the order of the terms cannot make a representable sum overflow.
Expr collectLikeTerms(MemoryContext& ctx, const std::vector<Expr>& terms) {
  ExprBasis basis = NewExprBasis(ctx);
  bool overflow = false;
  const Memory& m = ctx.Mem();
  const vector<Int32> v = vectorize(
      terms, basis, [&m](Expr t) { return shiftCoeff(m, t); }, Is0,
      [&overflow](std::span<const Int32> cs) {
        std::int64_t sum = 0;
        for (const Int32 c : cs) sum += c.V;
        return Int32{checked(sum, &overflow)};
      });
  if (overflow) ctx.Error(ErrorType::IntegerOverflow);
  // The collected terms in the vector's order (devectorize's, without its
  // list on the heap).
  vs_detail::assertDistinct(v.numbers());
  FewExprs collected;
  collected.reserve(v.bases.size());
  for (int i = 0; i < v.dim(); ++i) {
    collected.push_back(unshiftCoeff(ctx, v.coefficients[i], basis.get(v.bases[i])));
  }
  return ctx.AddL(SpanOf(collected));
}

// A sum of integers, the most common sum of all (exponents, counts): what
// collecting like terms gives it, the integer of the exact sum.
std::optional<Expr> integerSum(MemoryContext& ctx, Expr x) {
  std::int64_t sum = 0;
  for (const Expr t : ctx->List(x)) {
    if (t.Type != ExprType::Integer) return std::nullopt;
    sum += t.Value;
  }
  bool overflow = false;
  const std::int32_t v = checked(sum, &overflow);
  if (overflow) ctx.Error(ErrorType::IntegerOverflow);
  return Expr::Integer(v);
}

Expr sumRule(MemoryContext& ctx, Expr x) {
  if (const std::optional<Expr> n = integerSum(ctx, x)) return *n;
  std::vector<Expr> terms;
  terms.reserve(x.Size);
  for (const Expr operand : ctx->List(x)) appendDistributed(ctx, operand, terms);
  logNumCombine(ctx, terms);
  for (const Expr t : terms) {
    if (t.Type == ExprType::Div) return overCommonDenominator(ctx, terms);
  }
  return collectLikeTerms(ctx, terms);
}

}  // namespace

void AddSumRules(SimplifyRules& rules) {
  rules.Set(ExprType::Add, sumRule);
}

}  // namespace ng
