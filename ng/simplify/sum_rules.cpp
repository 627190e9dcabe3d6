// The rule pass of a sum: nested sums flattened and products distributed over
// their only sum factor, logarithms of numbers merged per base, quotient
// terms brought over one common denominator, and otherwise like terms
// collected by adding their integer coefficients. Rational coefficients thus
// end up in quotients: x/2 + 1 becomes (x + 2)/2.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "ng/simplify/coefficients.h"
#include "ng/simplify/expand.h"
#include "ng/simplify/expr_basis.h"
#include "ng/simplify/factor_lists.h"
#include "ng/simplify/few_exprs.h"
#include "ng/simplify/log_merge.h"
#include "ng/simplify/same_tree.h"
#include "ng/simplify/simplify.h"
#include "ng/simplify/simplify_rules.h"
#include "ng/simplify/undone_distribution.h"
#include "ng/store/int32.h"

namespace ng {

namespace {

// p1/d1 + p2/d2 + ... as one quotient over the least common multiple L of
// the denominators, simplified. The numerator is the flat sum of the
// products pi * (L / di), built from the cofactors of each step of the
// running common multiple; adding up step by step instead would nest the
// partial sums inside products, whose expansion then depends on which terms
// were grouped first.
Expr overCommonDenominator(MemoryContext& ctx, const std::vector<Expr>& terms) {
  auto parts = [&ctx](Expr t) {
    if (t.Type == ExprType::Div) return ctx->Take2(t);
    return std::array<Expr, 2>{t, Expr::Integer(1)};
  };
  const std::size_t k = terms.size();
  // Term i's numerator times its own cofactor, and the cofactor by which
  // step i multiplies the numerators of the terms before it.
  FewExprs scaled(k), earlier(k, Expr::Integer(1));
  auto [n, d] = parts(terms[0]);
  scaled[0] = n;
  for (std::size_t i = 1; i < k; ++i) {
    const auto [ni, di] = parts(terms[i]);
    const Lcm l = lcm(ctx, d, di);
    // l.Rb = L / d and l.Ra = L / di.
    const Expr own[] = {ni, l.Ra};
    scaled[i] = ctx.MulL(own);
    earlier[i] = l.Rb;
    d = l.L;
  }
  // Term i gets the cofactors of every later step.
  FewExprs products(k);
  Expr later = Expr::Integer(1);
  for (std::size_t i = k; i-- > 0;) {
    const Expr product[] = {scaled[i], later};
    products[i] = ctx.MulL(product);
    const Expr step[] = {earlier[i], later};
    later = ctx.MulL(step);
  }
  return Simplify(ctx, ctx.Div(ctx.AddL(SpanOf(products)), d));
}

// The basis of like terms: ExprBasis's order, hash and equality, the
// equality asked only of rests that the handles do not tell apart.
struct LikeTermCompare {
  const MemoryContext* ctx;
  int operator()(const Expr& a, const Expr& b) const { return ctx->Compare(a, b); }
  std::size_t hash(const Expr& x) const { return ctx->Hash(x); }
  bool equal(const Expr& a, const Expr& b) const { return SameTreeQuick(*ctx, a, b); }
};
using LikeTermBasis = basis<Expr, LikeTermCompare>;

// Like terms collected: the coefficients of equal rests added exactly. The
// sum is exact in 64 bits (at most 32767 terms) and only the sum is checked,
// so the order of the terms cannot make a representable sum overflow.
Expr collectLikeTerms(MemoryContext& ctx, const std::vector<Expr>& terms) {
  LikeTermBasis basis(LikeTermCompare{&ctx});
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

// A term that the sum rule splits: a sum nested in the sum, or a product
// over its only sum factor.
bool splits(const Memory& m, Expr t) {
  return t.Type == ExprType::Add || (t.Type == ExprType::Mul && SumFactorCount(m, t) == 1);
}

// How often a term that distribution made is split again; a product over a
// sum whose terms simplify into products over sums again, without end, stops
// being split there.
constexpr int kSplitRounds = 8;

// The additive terms of an operand of the sum: a product over its only sum
// factor distributed over it, a nested sum's terms in place of the sum. A
// distributed term that simplifies into such a sum or product again (x sin x
// times sin x is x (1 - cos^2 x)) is split the same way, so that the sum
// comes out as its own simplification.
void appendTerms(MemoryContext& ctx, Expr operand, std::vector<Expr>& out, int rounds) {
  const std::size_t first = out.size();
  appendDistributed(ctx, operand, out);
  if (rounds == 0 || (out.size() == first + 1 && out[first] == operand)) return;
  const Memory& m = ctx.Mem();
  const auto made = out.begin() + static_cast<std::ptrdiff_t>(first);
  if (std::none_of(made, out.end(), [&m](Expr t) { return splits(m, t); })) return;
  const std::vector<Expr> parts(made, out.end());
  out.resize(first);
  for (const Expr t : parts) {
    if (splits(m, t)) {
      appendTerms(ctx, t, out, rounds - 1);
    } else {
      out.push_back(t);
    }
  }
}

Expr sumRule(MemoryContext& ctx, Expr x) {
  if (const std::optional<Expr> n = integerSum(ctx, x)) return *n;
  std::vector<Expr> terms;
  terms.reserve(x.Size);
  for (const Expr operand : ctx->List(x)) appendTerms(ctx, operand, terms, kSplitRounds);
  logNumCombine(ctx, terms);
  for (const Expr t : terms) {
    if (t.Type != ExprType::Div) continue;
    // The common multiple and its cofactors are built term by term: in one
    // order for any order of the same terms.
    ctx.Sort(terms);
    return overCommonDenominator(ctx, terms);
  }
  return collectLikeTerms(ctx, terms);
}

}  // namespace

void AddSumRules(SimplifyRules& rules) {
  rules.Set(ExprType::Add, sumRule);
}

}  // namespace ng
