#include "ng/simplify/expand.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "ng/simplify/expansion_plan.h"
#include "ng/simplify/expansion_term_count.h"
#include "ng/simplify/monomial_expansion.h"
#include "ng/simplify/shape_matchers.h"
#include "ng/simplify/shared_sum_factor.h"
#include "ng/simplify/simplify.h"
#include "ng/store/int32.h"
#include "ng/store/tree_size.h"
#include "util/panic.h"

namespace ng {

namespace {

ExprItems termsOf(const Memory& m, Expr x) {
  if (x.Type == ExprType::Add) return m.List(x);
  return ExprItems::One(x);
}

}  // namespace

std::vector<Expr> distributeL(MemoryContext& ctx, Expr x) {
  std::vector<Expr> out;
  appendDistributed(ctx, x, out);
  return out;
}

void appendDistributed(MemoryContext& ctx, Expr x, std::vector<Expr>& out) {
  if (x.Type != ExprType::Mul) {
    for (const Expr t : termsOf(ctx.Mem(), x)) out.push_back(t);
    return;
  }
  const ExprList factors = ctx->List(x);
  int at = -1;
  for (int i = 0; i < factors.size(); ++i) {
    if (factors[i].Type != ExprType::Add) continue;
    if (at >= 0) {
      out.push_back(x);
      return;
    }
    at = i;
  }
  if (at < 0) {
    out.push_back(x);
    return;
  }
  FewExprs others;
  others.reserve(factors.size() - 1);
  for (int i = 0; i < factors.size(); ++i) {
    if (i != at) others.push_back(factors[i]);
  }
  const Expr m = ctx.MulL(SpanOf(others));
  const ExprList sum = ctx->List(factors[at]);
  out.reserve(out.size() + sum.size());
  for (const Expr t : sum) {
    const Expr pair[] = {m, t};
    out.push_back(Simplify(ctx, ctx.MulL(pair)));
  }
}

Expr distribute1(MemoryContext& ctx, Expr x) {
  if (x.Type != ExprType::Mul) return x;
  // Without a sum factor the product stands for itself.
  bool anySum = false;
  for (const Expr f : ctx->List(x)) anySum = anySum || f.Type == ExprType::Add;
  if (!anySum) return x;
  return ctx.AddL(distributeL(ctx, x));
}

void distribute(MemoryContext& ctx, Expr& x) {
  x = distribute1(ctx, Simplify(ctx, x));
}

void dispatchDenominatorInto(MemoryContext& ctx, Expr x, FewExprs& out) {
  distribute(ctx, x);
  if (x.Type == ExprType::Add) {
    for (const Expr t : ctx->List(x)) out.push_back(t);
    return;
  }
  if (x.Type == ExprType::Div) {
    auto [n, d] = ctx->Take2(x);
    distribute(ctx, n);
    if (n.Type == ExprType::Add) {
      const ExprList terms = ctx->List(n);
      out.reserve(out.size() + terms.size());
      for (const Expr t : terms) out.push_back(Simplify(ctx, ctx.Div(t, d)));
      return;
    }
  }
  out.push_back(x);
}

std::vector<Expr> dispatchDenominator(MemoryContext& ctx, Expr x) {
  FewExprs terms;
  dispatchDenominatorInto(ctx, x, terms);
  return std::vector<Expr>(terms.begin(), terms.end());
}

Expansion expand(MemoryContext& ctx, ExprItems terms, bool failOnLimit) {
  const std::optional<ExpansionPlan> p = planExpansion(ctx, terms, failOnLimit);
  if (!p) return {};
  return {expansionProducts(ctx, *p), p->InputCount, true};
}

std::vector<Expr> expandTermsProduct(MemoryContext& ctx, std::span<const Expr> a,
                                     std::span<const Expr> b) {
  std::vector<Expr> out;
  out.reserve(a.size() * b.size());
  for (const Expr p : a) {
    for (const Expr q : b) {
      const Expr pair[] = {p, q};
      out.push_back(ctx.MulL(pair));
    }
  }
  return out;
}

namespace {

// simplify1 of the raw sum of the plan's products.
Expr simplifiedExpansion(MemoryContext& ctx, const ExpansionPlan& p) {
  if (const std::optional<Expr> collected = collectedExpansion(ctx, p.Terms)) return *collected;
  // The sum rule collects and sorts the products itself: they go in unsorted.
  const auto [sum, ok] = ctx->AddL(expansionProducts(ctx, p));
  util::Assert(ok, "");
  return simplify1(ctx, sum);
}

std::int64_t termCount(Expr y) {
  return y.Type == ExprType::Add ? y.Size : 1;
}

// How deep building the products would have nested below the expansion: a
// product, its nested inner products and the powers its rule simplifies.
constexpr int kProductNesting = 4;

// An expansion over fewer cells is built about as quickly as it is counted.
constexpr int kCountedCells = 64;

// Whether a factor may simplify into a sum in a product: a sum itself (an
// inner product simplified into one), or a power the power rule rewrites
// into one (sin^2 t is 1 - cos^2 t).
bool mayBecomeSum(const MemoryContext& ctx, const Memory& m, Expr f) {
  if (f.Type == ExprType::Mul) {
    for (const Expr g : m.List(f)) {
      if (mayBecomeSum(ctx, m, g)) return true;
    }
    return false;
  }
  if (f.Type == ExprType::Add) return true;
  const Expr base = f.Type == ExprType::Pow ? m.Take2(f)[0] : f;
  return base.Type == rewrittenSquareKind(ctx.opt());
}

// Whether the products of the plan may have more terms, once simplified,
// than there are products: only when one of them splits into a sum.
bool mayOutgrowProducts(const MemoryContext& ctx, const ExpansionPlan& p) {
  const Memory& m = ctx.Mem();
  for (const ClassifiedTerm& t : p.Terms) {
    for (const Expr f : t.Others) {
      if (mayBecomeSum(ctx, m, f)) return true;
    }
    for (const SumFactor& s : t.Sums) {
      for (const Expr f : s.Terms) {
        if (mayBecomeSum(ctx, m, f)) return true;
      }
    }
  }
  return false;
}

// Whether the automatic policy would leave the expansion of x undone, told
// from its factors without building it. Into no more products than its
// input has terms (a product over one sum, most often), it is left undone
// only when a product splits into a sum, and is small or kept otherwise.
bool undoneUnbuilt(MemoryContext& ctx, Expr x, const ExpansionPlan& p) {
  if (p.Total <= p.InputCount &&
      (!mayOutgrowProducts(ctx, p) || !HasCells(ctx.Mem(), x, kCountedCells))) {
    return false;
  }
  const std::optional<std::int64_t> k = expansionTermCount(ctx, p);
  if (!k || *k <= p.InputCount) return false;
  noteNesting(kProductNesting);
  if (auditingShortcuts()) [[unlikely]] {
    if (termCount(simplifiedExpansion(ctx, p)) != *k) {
      util::Panic("an expansion's term count differs from its simplification");
    }
  }
  return true;
}

}  // namespace

Expr expand(MemoryContext& ctx, Expr x) {
  const std::int32_t policy = ctx.opt().ExpandPolicy;
  if (policy == 0) return distribute1(ctx, x);
  // Only a sum, a product or a power can hold a sum factor.
  if (x.Type != ExprType::Add && x.Type != ExprType::Mul && x.Type != ExprType::Pow) return x;
  if (policy != 2 && x.Type == ExprType::Add) {
    if (const std::optional<Expr> kept = expandAroundSharedSumFactors(ctx, x)) return *kept;
  }
  const std::optional<ExpansionPlan> p = planExpansion(ctx, termsOf(ctx.Mem(), x), policy == 2);
  if (!p) return x;
  if (policy != 2 && undoneUnbuilt(ctx, x, *p)) return x;
  const Expr y = simplifiedExpansion(ctx, *p);
  if (policy != 2 && termCount(y) > p->InputCount) return x;
  return y;
}

VectorTerms vectorTermsForExpandDistribute(MemoryContext& ctx, Expr a, Expr b) {
  auto termsOfMatrix = [&ctx](Expr x) {
    if (x.Type == ExprType::MatAdd) return ExprItems(ctx->List(x));
    return ExprItems::One(x);
  };
  const ExprItems ta = termsOfMatrix(a), tb = termsOfMatrix(b);
  const bool ma = ta.size() >= 2, mb = tb.size() >= 2;
  const bool ok = ctx.opt().ExpandPolicy == 2 ? (ma || mb) : (ma != mb);
  if (!ok) return {};
  return {ta, tb, true};
}

}  // namespace ng
