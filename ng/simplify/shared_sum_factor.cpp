#include "ng/simplify/shared_sum_factor.h"

#include <algorithm>
#include <cstdint>

#include "ng/simplify/few_exprs.h"
#include "ng/simplify/simplify.h"
#include "ng/store/expr_items.h"
#include "ng/store/structural_order.h"

namespace ng {

namespace {

ExprItems factorsOfTerm(const Memory& m, Expr t) {
  if (t.Type == ExprType::Mul) return m.List(t);
  return ExprItems::One(t);
}

// The sum base and positive integer exponent of a factor that is a sum or an
// integer power of one; a null base otherwise.
std::pair<Expr, std::int32_t> sumFactorOf(const Memory& m, Expr f) {
  if (f.Type == ExprType::Add) return {f, 1};
  if (f.Type == ExprType::Pow) {
    const auto [b, y] = m.Take2(f);
    if (b.Type == ExprType::Add && y.Type == ExprType::Integer && y.Value >= 1) {
      return {b, y.Value};
    }
  }
  return {Expr{}, 0};
}

// The exponent of the sum base s among the factors of t, 0 when t has none.
std::int32_t exponentIn(MemoryContext& ctx, Expr t, Expr s) {
  for (const Expr f : factorsOfTerm(ctx.Mem(), t)) {
    const auto [b, e] = sumFactorOf(ctx.Mem(), f);
    if (e > 0 && b.Size == s.Size && ctx.SameTree(b, s)) return e;
  }
  return 0;
}

struct Shared {
  Expr Base;
  std::int32_t Exponent;
};

}  // namespace

std::optional<Expr> expandAroundSharedSumFactors(MemoryContext& ctx, Expr sum) {
  if (sum.Type != ExprType::Add || sum.Size < 2) return std::nullopt;
  const Memory& m = ctx.Mem();
  const ExprList terms = m.List(sum);
  // The candidates are the first term's sum factors; most sums have none.
  boost::container::small_vector<Shared, 4> shared;
  for (const Expr f : factorsOfTerm(m, terms[0])) {
    const auto [b, e] = sumFactorOf(m, f);
    if (e > 0) shared.push_back({b, e});
  }
  if (shared.empty()) return std::nullopt;
  for (int i = 1; i < terms.size() && !shared.empty(); ++i) {
    for (Shared& s : shared) s.Exponent = std::min(s.Exponent, exponentIn(ctx, terms[i], s.Base));
    shared.erase(std::remove_if(shared.begin(), shared.end(),
                                [](const Shared& s) { return s.Exponent == 0; }),
                 shared.end());
  }
  if (shared.empty()) return std::nullopt;

  // What each term holds besides the shared powers.
  FewExprs rests;
  rests.reserve(terms.size());
  for (const Expr t : terms) {
    FewExprs factors;
    for (const Expr f : factorsOfTerm(m, t)) {
      const auto [b, e] = sumFactorOf(m, f);
      const auto it = std::find_if(shared.begin(), shared.end(), [&](const Shared& s) {
        return e > 0 && b.Size == s.Base.Size && ctx.SameTree(b, s.Base);
      });
      if (it == shared.end()) {
        factors.push_back(f);
        continue;
      }
      const std::int32_t left = e - it->Exponent;
      if (left == 1) factors.push_back(b);
      if (left > 1) factors.push_back(ctx->Pow(b, Expr::Integer(left)));
    }
    rests.push_back(ctx.MulL(SpanOf(factors)));
  }
  FewExprs product;
  product.reserve(shared.size() + 1);
  for (const Shared& s : shared) {
    product.push_back(s.Exponent == 1 ? s.Base : ctx->Pow(s.Base, Expr::Integer(s.Exponent)));
  }
  product.push_back(Simplify(ctx, ctx.AddL(SpanOf(rests))));
  return Simplify(ctx, ctx.MulL(SpanOf(product)));
}

}  // namespace ng
