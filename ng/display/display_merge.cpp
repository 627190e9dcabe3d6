// The merging steps of the display form: absolute values and radicals among
// the factors of one product or quotient.

#include <algorithm>
#include <span>
#include <vector>

#include "ng/display/display.h"
#include "ng/simplify/coefficients.h"
#include "ng/simplify/factor_lists.h"
#include "ng/simplify/inspect.h"
#include "ng/store/int32.h"
#include "ng/store/matchers.h"
#include "ng/symbols/range.h"
#include "util/sort.h"

namespace ng {

namespace {

// The factors of x: its operands when it is a product, else x alone.
void appendFactors(const Memory& m, Expr x, std::vector<Expr>& out) {
  if (x.Type == ExprType::Mul) {
    for (const Expr f : m.List(x)) out.push_back(f);
  } else {
    out.push_back(x);
  }
}

struct Radical {
  Expr Base;
  bool Numerator = true;  // from the numerator side
};

struct RadicalGroup {
  Expr Exponent;
  std::vector<Radical> Radicals;
};

// p/q with integer literals p and q, q not 0.
bool isRadicalExponent(const Memory& m, Expr y) {
  if (y.Type != ExprType::Div) return false;
  const auto [p, q] = m.Take2(y);
  return p.Type == ExprType::Integer && q.Type == ExprType::Integer && q.Value != 0;
}

bool oddRoot(const Memory& m, Expr exponent) {
  return m.Take2(exponent)[1].Value % 2 != 0;
}

// One radical over the product of the bases, the numerator side's factors
// over the denominator side's.
Radical mergeBases(MemoryContext& ctx, std::span<const Radical> radicals) {
  const Memory& m = ctx.Mem();
  std::vector<Expr> a, b, num, den;
  for (const Radical& r : radicals) {
    num.clear();
    den.clear();
    if (r.Base.Type == ExprType::Div) {
      const auto [u, w] = m.Take2(r.Base);
      if (!IsOne(u)) appendFactors(m, u, num);
      appendFactors(m, w, den);
    } else {
      appendFactors(m, r.Base, num);
    }
    std::vector<Expr>& toA = r.Numerator ? num : den;
    std::vector<Expr>& toB = r.Numerator ? den : num;
    a.insert(a.end(), toA.begin(), toA.end());
    b.insert(b.end(), toB.begin(), toB.end());
  }
  if (a.empty()) return {ctx.MulL(b), false};
  if (b.empty()) return {ctx.MulL(a), true};
  const Expr top = ctx.MulL(a);
  return {ctx.Div(top, ctx.MulL(b)), true};
}

// The greatest common divisor of two positive integers.
std::int32_t positiveGcd(std::int32_t a, std::int32_t b) {
  return Abs(GCD(a, b));
}

// √b/m → √b''/√v'' with b''/v'' = b/m² in lowest terms, when N holds the
// square root of an integer and N or D a square root of anything else.
bool foldDenominator(MemoryContext& ctx, std::vector<Expr>& N, std::vector<Expr>& D, Int32& e) {
  const Memory& m = ctx.Mem();
  int at = -1;
  std::int32_t b = 0;
  for (int i = 0; i < static_cast<int>(N.size()); ++i) {
    const auto [base, ok] = MatchSqrt(m, N[i]);
    if (ok && base.Type == ExprType::Integer && base.Value > 0) {
      at = i;
      b = base.Value;
      break;
    }
  }
  if (at < 0) return false;
  const auto symbolic = [&m](Expr f) {
    const auto [base, ok] = MatchSqrt(m, f);
    return ok && base.Type != ExprType::Integer;
  };
  if (std::none_of(N.begin(), N.end(), symbolic) && std::none_of(D.begin(), D.end(), symbolic)) {
    return false;
  }
  N.erase(N.begin() + at);
  const std::int32_t mm = Abs(e.V);
  const std::int32_t f = positiveGcd(b, mm);
  const std::int32_t h = mm / f;
  const std::int32_t b1 = b / f;
  bool overflow = false;
  const std::int32_t v = Mul(mm, h, &overflow);
  if (overflow) ctx.Error(ErrorType::IntegerOverflow);
  const std::int32_t o = positiveGcd(b1, v);
  const std::int32_t b2 = b1 / o;
  const std::int32_t v2 = v / o;
  if (b2 != 1) N.push_back(ctx->Sqrt(Expr::Integer(b2)));
  if (v2 != 1) D.push_back(ctx->Sqrt(Expr::Integer(v2)));
  e = Int32{Sgn(e.V)};
  return true;
}

// Merges the radicals of one group where the value is kept; true when it did.
bool mergeGroup(MemoryContext& ctx, RadicalGroup& g, bool unitDenominator) {
  const Memory& m = ctx.Mem();
  std::vector<Radical> mergeable, others;
  for (const Radical& r : g.Radicals) {
    const Range range = inferRange(ctx, r.Base);
    const bool positive = range.Real() && range.Plus();
    if (positive && (unitDenominator || r.Base.Type != ExprType::Integer)) {
      mergeable.push_back(r);
    } else {
      others.push_back(r);
    }
  }
  // One radicand of unknown sign may join positive ones: √a·√b = √(ab) when
  // a > 0. Under a denominator that needs b > 0 as well (√x/√y is not √(x/y)
  // for y < 0), unless the root is odd and the radicand real.
  if (others.size() == 1 && !mergeable.empty() && others[0].Base.Type != ExprType::Integer &&
      (others[0].Numerator || (oddRoot(m, g.Exponent) && inferRange(ctx, others[0].Base).Real()))) {
    mergeable.push_back(others[0]);
    g.Radicals = {mergeBases(ctx, mergeable)};
    return true;
  }
  if (mergeable.size() >= 2) {
    std::vector<Radical> merged{mergeBases(ctx, mergeable)};
    merged.insert(merged.end(), others.begin(), others.end());
    g.Radicals = std::move(merged);
    return true;
  }
  return false;
}

}  // namespace

Expr mergeAbsRadicals(MemoryContext& ctx, Expr x) {
  return mergeAbs(ctx, mergeRadicals(ctx, x));
}

Expr mergeAbs(MemoryContext& ctx, Expr x) {
  const Memory& m = ctx.Mem();
  std::vector<Expr> N, D;
  if (x.Type == ExprType::Mul) {
    appendFactors(m, x, N);
  } else if (x.Type == ExprType::Div) {
    const auto [n, d] = m.Take2(x);
    appendFactors(m, n, N);
    appendFactors(m, d, D);
  } else {
    return x;
  }
  std::vector<Expr> a, b, keptN, keptD;
  int count = 0;
  const auto walk = [&](const std::vector<Expr>& list, bool numerator, std::vector<Expr>& kept) {
    for (const Expr f : list) {
      if (f.Type != ExprType::Abs) {
        kept.push_back(f);
        continue;
      }
      ++count;
      const FactorPair y = factor2(m, m.Take1(f));
      std::vector<Expr>& toA = numerator ? a : b;
      std::vector<Expr>& toB = numerator ? b : a;
      toA.insert(toA.end(), y.Num.begin(), y.Num.end());
      toB.insert(toB.end(), y.Den.begin(), y.Den.end());
    }
  };
  walk(N, true, keptN);
  walk(D, false, keptD);
  if (count < 2) return x;
  Expr inner = ctx.MulL(a);
  if (!b.empty()) inner = ctx.Div(inner, ctx.MulL(b));
  keptN.push_back(ctx->Abs(inner));
  const Expr top = ctx.MulL(keptN);
  if (keptD.empty()) return top;
  return ctx.Div(top, ctx.MulL(keptD));
}

Expr mergeRadicals(MemoryContext& ctx, Expr x) {
  const Memory& m = ctx.Mem();
  Int32 c{1}, e{1};
  std::vector<Expr> N, D;
  if (x.Type == ExprType::Mul) {
    const CoeffFactors f = shiftCoeffL(m, x);
    c = f.C;
    N = f.Factors.ToVector();
  } else if (x.Type == ExprType::Div) {
    const auto [n, d] = m.Take2(x);
    const CoeffFactors fn = shiftCoeffL(m, n);
    const CoeffFactors fd = shiftCoeffL(m, d);
    c = fn.C;
    N = fn.Factors.ToVector();
    e = fd.C;
    D = fd.Factors.ToVector();
  } else {
    return x;
  }
  if (N.empty() && D.empty()) return x;
  bool changed = false;
  if (e.V != 1 && e.V != -1) changed = foldDenominator(ctx, N, D, e);
  if (c.V != 1) N.push_back(Expr::Integer(c.V));
  if (e.V != 1) D.push_back(Expr::Integer(e.V));

  std::vector<RadicalGroup> groups;
  std::vector<Expr> keptN, keptD;
  const auto collect = [&](const std::vector<Expr>& list, bool numerator, std::vector<Expr>& kept) {
    for (const Expr f : list) {
      if (f.Type != ExprType::Pow || !isRadicalExponent(m, m.Take2(f)[1])) {
        kept.push_back(f);
        continue;
      }
      const auto [base, exponent] = m.Take2(f);
      auto group = std::find_if(groups.begin(), groups.end(),
                                [&, exponent = exponent](const RadicalGroup& g) {
                                  return ctx.Compare(g.Exponent, exponent) == 0;
                                });
      if (group == groups.end()) group = groups.insert(groups.end(), RadicalGroup{exponent, {}});
      group->Radicals.push_back({base, numerator});
    }
  };
  collect(N, true, keptN);
  collect(D, false, keptD);
  util::SortStable(groups, [&ctx](const RadicalGroup& a, const RadicalGroup& b) {
    return ctx.Compare(a.Exponent, b.Exponent) < 0;
  });
  const bool unitDenominator = e.V == 1 || e.V == -1;
  for (RadicalGroup& g : groups) changed = mergeGroup(ctx, g, unitDenominator) || changed;
  if (!changed) return x;

  for (const RadicalGroup& g : groups) {
    for (const Radical& r : g.Radicals) {
      (r.Numerator ? keptN : keptD).push_back(ctx->Pow(r.Base, g.Exponent));
    }
  }
  const Expr top = ctx.MulL(keptN);
  if (keptD.empty()) return top;
  return ctx.Div(top, ctx.MulL(keptD));
}

}  // namespace ng
