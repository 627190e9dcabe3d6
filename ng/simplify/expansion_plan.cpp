#include "ng/simplify/expansion_plan.h"

#include <utility>

#include "ng/simplify/expand.h"
#include "ng/simplify/simplify.h"
#include "ng/store/int32.h"
#include "util/panic.h"

namespace ng {

bool isPlannedSumFactor(const Memory& m, Expr f) {
  if (f.Type == ExprType::Pow) {
    const auto [b, y] = m.Take2(f);
    return y.Type == ExprType::Integer && b.Type == ExprType::Add;
  }
  return f.Type == ExprType::Add;
}

namespace {

constexpr std::int32_t kTermLimit = Memory::kMaxOperands;

ExprItems plannedFactorsOf(const Memory& m, Expr x) {
  if (x.Type == ExprType::Mul) return m.List(x);
  return ExprItems::One(x);
}

bool anySumFactor(const Memory& m, ExprItems terms) {
  for (const Expr t : terms) {
    for (const Expr f : plannedFactorsOf(m, t)) {
      if (isPlannedSumFactor(m, f)) return true;
    }
  }
  return false;
}

// The terms a sum factor stands for: its own terms with their sum factors
// multiplied out, or its terms when none has one. The products are kept for
// the run: they are the same for the same sum.
std::vector<Expr> sumFactorTerms(MemoryContext& ctx, Expr sum) {
  const ExprList operands = ctx->List(sum);
  if (!anySumFactor(ctx.Mem(), operands)) return operands.ToVector();
  if (const auto seen = ctx.sumFactorTerms.find(sum); seen != ctx.sumFactorTerms.end()) {
    return seen->second;
  }
  Expansion nested = expand(ctx, operands, true);
  util::Assert(nested.Ok, "");
  return ctx.sumFactorTerms.emplace(sum, std::move(nested.Products)).first->second;
}

ClassifiedTerm classify(MemoryContext& ctx, Expr t) {
  ClassifiedTerm out;
  for (const Expr f : plannedFactorsOf(ctx.Mem(), t)) {
    Expr base = f;
    std::int32_t e = 1;
    if (f.Type == ExprType::Pow) {
      const auto [b, y] = ctx->Take2(f);
      if (y.Type == ExprType::Integer) {
        base = b;
        e = y.Value;
      }
    }
    if (base.Type != ExprType::Add) {
      out.Others.push_back(f);
      continue;
    }
    out.Sums.push_back(SumFactor{base, sumFactorTerms(ctx, base), e});
  }
  return out;
}

// Intermediate products are simplified before they are multiplied again:
// each is shared by many final products, and simplifying it once keeps every
// final product a product of two simplified factors. Like terms are still
// collected only once, in the final sum, so the count stays as predicted.
void simplifyEach(MemoryContext& ctx, std::vector<Expr>& list) {
  for (Expr& x : list) x = Simplify(ctx, x);
}

// A power of a list by squaring from the lowest bit, multiplied into p.
std::vector<Expr> multiplyPower(MemoryContext& ctx, std::vector<Expr> p, const SumFactor& s) {
  if (s.Exponent == 1) return expandTermsProduct(ctx, p, s.Terms);
  std::vector<Expr> q = s.Terms;
  bool first = true;
  for (std::int32_t e = s.Exponent; e != 0; e >>= 1) {
    if (!first) {
      q = expandTermsProduct(ctx, q, q);
      simplifyEach(ctx, q);
    }
    first = false;
    if (e & 1) {
      p = expandTermsProduct(ctx, p, q);
      if (e > 1) simplifyEach(ctx, p);
    }
  }
  return p;
}

}  // namespace

namespace {}  // namespace

std::optional<ExpansionPlan> planExpansion(MemoryContext& ctx, ExprItems terms, bool failOnLimit) {
  // Most terms have no sum factor: found out without building anything.
  if (!anySumFactor(ctx.Mem(), terms)) return std::nullopt;
  ExpansionPlan out;
  out.Terms.reserve(terms.size());
  for (const Expr t : terms) out.Terms.push_back(classify(ctx, t));

  // The term count, from the list lengths alone.
  bool overflow = false, anySum = false;
  std::int32_t total = 0;
  std::int64_t inputs = 0;
  for (const ClassifiedTerm& c : out.Terms) {
    if (c.Sums.empty()) {
      total = Add(total, 1, &overflow);
      ++inputs;
      continue;
    }
    anySum = true;
    std::int32_t count = 1;
    for (const SumFactor& s : c.Sums) {
      util::Assert(s.Exponent >= 1, "");
      const auto size = static_cast<std::int32_t>(s.Terms.size());
      count = Mul(count, Pow(size, s.Exponent, &overflow), &overflow);
      inputs += size;
    }
    total = Add(total, count, &overflow);
  }
  if (!anySum) return std::nullopt;
  if (overflow || total > kTermLimit) {
    if (failOnLimit) ctx.Error(ErrorType::TooManyOperands);
    return std::nullopt;
  }
  out.Total = total;
  out.InputCount = inputs;
  return out;
}

std::vector<Expr> expansionProducts(MemoryContext& ctx, const ExpansionPlan& plan) {
  std::vector<Expr> out;
  out.reserve(plan.Total);
  for (const ClassifiedTerm& c : plan.Terms) {
    std::vector<Expr> p{ctx.MulL(c.Others)};
    for (std::size_t j = 0; j < c.Sums.size(); ++j) {
      if (j > 0) simplifyEach(ctx, p);
      p = multiplyPower(ctx, std::move(p), c.Sums[j]);
    }
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

}  // namespace ng
