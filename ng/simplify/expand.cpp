#include "ng/simplify/expand.h"

#include <cstdint>
#include <utility>

#include "ng/simplify/simplify.h"
#include "ng/store/int32.h"
#include "util/panic.h"

namespace ng {

namespace {

constexpr std::int32_t kTermLimit = Memory::kMaxOperands;

ExprItems termsOf(const Memory& m, Expr x) {
  if (x.Type == ExprType::Add) return m.List(x);
  return ExprItems::One(x);
}

ExprItems factorsOf(const Memory& m, Expr x) {
  if (x.Type == ExprType::Mul) return m.List(x);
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
  std::vector<Expr> others;
  others.reserve(factors.size() - 1);
  for (int i = 0; i < factors.size(); ++i) {
    if (i != at) others.push_back(factors[i]);
  }
  const Expr m = ctx.MulL(others);
  const ExprList sum = ctx->List(factors[at]);
  out.reserve(out.size() + sum.size());
  for (const Expr t : sum) {
    const Expr pair[] = {m, t};
    out.push_back(Simplify(ctx, ctx.MulL(pair)));
  }
}

Expr distribute1(MemoryContext& ctx, Expr x) {
  if (x.Type != ExprType::Mul) return x;
  return ctx.AddL(distributeL(ctx, x));
}

void distribute(MemoryContext& ctx, Expr& x) {
  x = distribute1(ctx, Simplify(ctx, x));
}

std::vector<Expr> dispatchDenominator(MemoryContext& ctx, Expr x) {
  distribute(ctx, x);
  if (x.Type == ExprType::Add) return ctx->List(x).ToVector();
  if (x.Type == ExprType::Div) {
    auto [n, d] = ctx->Take2(x);
    distribute(ctx, n);
    if (n.Type == ExprType::Add) {
      const ExprList terms = ctx->List(n);
      std::vector<Expr> out;
      out.reserve(terms.size());
      for (const Expr t : terms) out.push_back(Simplify(ctx, ctx.Div(t, d)));
      return out;
    }
  }
  return {x};
}

namespace {

// A sum factor of a term: the terms it multiplies out into, to a power.
struct SumFactor {
  std::vector<Expr> Terms;
  std::int32_t Exponent;
};

struct ClassifiedTerm {
  std::vector<Expr> Others;
  std::vector<SumFactor> Sums;
};

// Whether a factor is a sum or an integer power of one.
bool isSumFactor(const Memory& m, Expr f) {
  if (f.Type == ExprType::Pow) {
    const auto [b, y] = m.Take2(f);
    return y.Type == ExprType::Integer && b.Type == ExprType::Add;
  }
  return f.Type == ExprType::Add;
}

bool anySumFactor(const Memory& m, ExprItems terms) {
  for (const Expr t : terms) {
    for (const Expr f : factorsOf(m, t)) {
      if (isSumFactor(m, f)) return true;
    }
  }
  return false;
}

ClassifiedTerm classify(MemoryContext& ctx, Expr t) {
  ClassifiedTerm out;
  for (const Expr f : factorsOf(ctx.Mem(), t)) {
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
    const ExprList operands = ctx->List(base);
    Expansion nested = expand(ctx, operands, true);
    out.Sums.push_back(SumFactor{nested.Ok ? std::move(nested.Products) : operands.ToVector(), e});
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

Expansion expand(MemoryContext& ctx, ExprItems terms, bool failOnLimit) {
  // Most terms have no sum factor: found out without building anything.
  if (!anySumFactor(ctx.Mem(), terms)) return {};
  std::vector<ClassifiedTerm> classified;
  classified.reserve(terms.size());
  for (const Expr t : terms) classified.push_back(classify(ctx, t));

  // The term count, from the list lengths alone.
  bool overflow = false, anySum = false;
  std::int32_t total = 0;
  std::int64_t inputs = 0;
  for (const ClassifiedTerm& c : classified) {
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
  if (!anySum) return {};
  if (overflow || total > kTermLimit) {
    if (failOnLimit) ctx.Error(ErrorType::TooManyOperands);
    return {};
  }

  Expansion out;
  out.Products.reserve(total);
  for (const ClassifiedTerm& c : classified) {
    std::vector<Expr> p{ctx.MulL(c.Others)};
    for (std::size_t j = 0; j < c.Sums.size(); ++j) {
      if (j > 0) simplifyEach(ctx, p);
      p = multiplyPower(ctx, std::move(p), c.Sums[j]);
    }
    out.Products.insert(out.Products.end(), p.begin(), p.end());
  }
  out.InputCount = inputs;
  out.Ok = true;
  return out;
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

Expr expand(MemoryContext& ctx, Expr x) {
  const std::int32_t policy = ctx.opt().ExpandPolicy;
  if (policy == 0) return distribute1(ctx, x);
  // Only a sum, a product or a power can hold a sum factor.
  if (x.Type != ExprType::Add && x.Type != ExprType::Mul && x.Type != ExprType::Pow) return x;
  const Expansion e = expand(ctx, termsOf(ctx.Mem(), x), policy == 2);
  if (!e.Ok) return x;
  // The sum rule collects and sorts the products itself: they go in unsorted.
  const auto [sum, ok] = ctx->AddL(e.Products);
  util::Assert(ok, "");
  const Expr y = simplify1(ctx, sum);
  if (policy != 2) {
    const std::int64_t k = y.Type == ExprType::Add ? y.Size : 1;
    if (k > e.InputCount) return x;
  }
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
