// The indeterminate forms of real limits: opposite zeros or infinities
// added, zero times infinity, zero over zero and infinity over infinity.
// The local series decides first; then a rewrite of logarithms or powers
// where one applies; then l'Hôpital's rule, which recurses only while the
// complexity measure strictly falls and otherwise allows one more limit
// without it.

#include <optional>
#include <vector>

#include "ng/calculus/diff.h"
#include "ng/calculus/limit.h"
#include "ng/calculus/local_repr.h"
#include "ng/simplify/factor_lists.h"
#include "ng/simplify/inspect.h"
#include "ng/simplify/simplify.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/structural_order.h"
#include "util/panic.h"

namespace ng {

namespace {

using L = limitKind;

limit withSrc(limit l, Expr src) {
  l.src = src;
  return l;
}
std::optional<limit> withSrc(const std::optional<limit>& l, Expr src) {
  if (!l) return std::nullopt;
  return withSrc(*l, src);
}

// The one factor of x that depends on eps, and the product of the others.
struct logFactor {
  Expr base;
  Expr argument;
  Expr coefficient;
  bool ok = false;
};
logFactor singleLog(MemoryContext& ctx, Expr x, std::int32_t eps) {
  const std::vector<Expr> factors = factor1(ctx, Simplify(ctx, x));
  const FactorSplit split = separateIndependent(ctx, factors, eps);
  if (split.Dependent.size() != 1 || split.Dependent[0].Type != ExprType::Log) return {};
  const auto [base, argument] = ctx->Take2(split.Dependent[0]);
  return logFactor{base, argument, ctx.MulL(split.Independent), true};
}

// f ln u + g ln v = ln(u^f v^g), over the logarithms' common base b, when the
// limit of b is a finite value.
std::optional<limit> addLogs(MemoryContext& ctx, const limit& p, const limit& q, std::int32_t eps,
                             int d, bool repeat) {
  const logFactor lp = singleLog(ctx, p.src, eps);
  if (!lp.ok) return std::nullopt;
  const logFactor lq = singleLog(ctx, q.src, eps);
  if (!lq.ok || ctx.Compare(lp.base, lq.base) != 0) return std::nullopt;
  const std::optional<limit> base = limitEps(ctx, lp.base, eps, d, repeat);
  if (!base || base->kind != L::Finite) return std::nullopt;
  const Expr product =
      ctx.Mul({ctx->Pow(lp.argument, lp.coefficient), ctx->Pow(lq.argument, lq.coefficient)});
  return limitDiv(ctx, limitLogE(ctx, limitEps(ctx, product, eps, d, repeat)), limitLogE(ctx, base),
                  eps, d, repeat);
}

// The measure of one factor that depends on eps, by its kind.
double measureFactor(MemoryContext& ctx, Expr e, std::int32_t eps) {
  switch (e.Type) {
    case ExprType::Symbol:
      return 1000;
    case ExprType::Pow: {
      const auto [base, exponent] = ctx->Take2(e);
      if (exponent.Type == ExprType::Integer) {
        util::Assert(exponent.Value > 0, "");
        return measure(ctx, base, eps) + exponent.Value;
      }
      if (exponent.Type == ExprType::Div) {
        const auto [p, q] = ctx->Take2(exponent);
        if (p.Type == ExprType::Integer && q.Type == ExprType::Integer && q.Value != 0) {
          util::Assert(p.Value > 0 && q.Value > 0, "");
          return static_cast<double>(p.Value) / q.Value + measure(ctx, base, eps);
        }
      }
      return measure(ctx, base, eps) + measure(ctx, exponent, eps);
    }
    case ExprType::Add: {
      double sum = 0;
      for (const Expr term : ctx->List(e)) sum += measure(ctx, term, eps);
      return sum;
    }
    case ExprType::Log: {
      const auto [base, argument] = ctx->Take2(e);
      return measure(ctx, base, eps) + measure(ctx, argument, eps) + 1;
    }
    case ExprType::Asin:
    case ExprType::Acos:
    case ExprType::Atan:
      return measure(ctx, ctx->Take1(e), eps) + 2;
    default: {
      double sum = 100;
      for (const Expr operand : ctx->Operands(e)) sum += measure(ctx, operand, eps);
      return sum;
    }
  }
}

// -L: the same kind with the opposite sign and value.
limit negated(MemoryContext& ctx, const limit& l, Expr src) {
  limit r = limitFrom(l, -l.sign, src);
  if (l.kind == L::Finite) r.val = Simplify(ctx, ctx->Minus(l.val));
  return r;
}

// s R e^U = s e^(U + ln(s R)) for a product or quotient src of exponential
// factors (e^u, or a^u with a constant positive a: e^(u ln a)) and other
// factors R, where s is the known sign of src. An exponential of a term that
// grows without bound outweighs every power of eps, which the sum U + ln(s R)
// shows and l'Hôpital's rule on src itself does not: each step
// differentiates the exponential into itself again. None when src has no
// such factor or its sign is not known.
std::optional<limit> exponentialFactors(MemoryContext& ctx, Expr src, int sign, std::int32_t eps,
                                        int d, bool repeat) {
  const Expr e = Simplify(ctx, src);
  if (sign == 0) sign = inferSign(ctx, e);
  if (sign == 0) return std::nullopt;
  const FactorPair factors = factor2(ctx.Mem(), e);
  std::vector<Expr> exponent, rest[2];
  auto sort = [&](ExprItems list, bool denominator) {
    for (const Expr f : list) {
      if (f.Type == ExprType::Pow) {
        const auto [a, u] = ctx->Take2(f);
        const bool natural = a.Type == ExprType::Symbol && a.Value == kSymE;
        if (dependent(ctx, u, eps) &&
            (natural || (!dependent(ctx, a, eps) && inferSign(ctx, a) > 0))) {
          const Expr t = natural ? u : ctx.Mul({u, ctx->LogE(a)});
          exponent.push_back(denominator ? ctx->Minus(t) : t);
          continue;
        }
      }
      rest[denominator].push_back(f);
    }
  };
  sort(factors.Num, false);
  sort(factors.Den, true);
  if (exponent.empty()) return std::nullopt;
  if (!rest[0].empty() || !rest[1].empty()) {
    const Expr r = ctx.Div(ctx.MulL(rest[0]), ctx.MulL(rest[1]));
    exponent.push_back(ctx->LogE(sign > 0 ? r : ctx->Minus(r)));
  }
  const std::optional<limit> l = limitExp(ctx, limitEps(ctx, ctx.AddL(exponent), eps, d, repeat));
  if (!l) return std::nullopt;
  return sign > 0 ? withSrc(*l, src) : negated(ctx, *l, src);
}

// A sum s = T r whose term T outweighs the others: the ratio of each other
// term to T has a zero or finite limit, so r, their sum plus 1, tends to a
// finite value. The limit of r is summed from the ratios' limits: the
// simplifier would bring their sum back over T.
struct dominantTerm {
  Expr term;
  limit ratio;
};
std::optional<dominantTerm> findDominantTerm(MemoryContext& ctx, Expr s, std::int32_t eps, int d,
                                             bool repeat) {
  if (s.Type != ExprType::Add) return std::nullopt;
  const std::vector<Expr> terms = ctx->List(s).ToVector();
  for (const Expr t : terms) {
    if (!dependent(ctx, t, eps)) continue;
    std::optional<limit> sum = limitFinite(ctx, Expr::Integer(1), Expr::Integer(1));
    for (const Expr u : terms) {
      if (u == t) continue;
      const std::optional<limit> r = limitEps(ctx, ctx.Div(u, t), eps, d, repeat);
      if (!r || (r->kind != L::Zero && r->kind != L::Finite)) {
        sum.reset();
        break;
      }
      sum = limitAdd(ctx, sum, r, eps, d, repeat);
      if (!sum) break;
    }
    if (sum && sum->kind == L::Finite) return dominantTerm{t, *sum};
  }
  return std::nullopt;
}

// p q or p / q, both of p's and q's expressions simplified, with each sum
// replaced by its dominant term (s = T r) or, for p, the natural logarithm of
// such a sum split (ln s = ln T + ln r): 2^x + 5^x behaves as 5^x, and
// ln(2^x + 5^x) as x ln 5. None when neither side has such a sum.
std::optional<limit> dominantTerms(MemoryContext& ctx, const limit& p, const limit& q,
                                   bool quotient, Expr src, std::int32_t eps, int d, bool repeat) {
  const Expr a = Simplify(ctx, p.src), b = Simplify(ctx, q.src);
  auto combine = [&](Expr x, Expr y) { return quotient ? ctx.Div(x, y) : ctx.Mul({x, y}); };
  auto combineLimits = [&](const std::optional<limit>& x, const std::optional<limit>& y) {
    return quotient ? limitDiv(ctx, x, y, eps, d, repeat) : limitMul(ctx, x, y, eps, d, repeat);
  };
  const std::optional<dominantTerm> ta = findDominantTerm(ctx, a, eps, d, repeat);
  const std::optional<dominantTerm> tb = findDominantTerm(ctx, b, eps, d, repeat);
  if (ta || tb) {
    const limit one = limitFinite(ctx, Expr::Integer(1), Expr::Integer(1));
    const std::optional<limit> main =
        limitEps(ctx, combine(ta ? ta->term : a, tb ? tb->term : b), eps, d, repeat);
    const std::optional<limit> rest = combineLimits(ta ? ta->ratio : one, tb ? tb->ratio : one);
    return withSrc(limitMul(ctx, main, rest, eps, d, repeat), src);
  }
  if (a.Type != ExprType::Log) return std::nullopt;
  const auto [base, argument] = ctx->Take2(a);
  if (base.Type != ExprType::Symbol || base.Value != kSymE) return std::nullopt;
  const std::optional<dominantTerm> t = findDominantTerm(ctx, argument, eps, d, repeat);
  if (!t || t->ratio.sign <= 0) return std::nullopt;
  const std::optional<limit> main = limitEps(ctx, combine(ctx->LogE(t->term), b), eps, d, repeat);
  const std::optional<limit> rest = combineLimits(limitLogE(ctx, t->ratio), q);
  return withSrc(limitAdd(ctx, main, rest, eps, d, repeat), src);
}

}  // namespace

std::optional<limit> limitIndetLocalRepr(MemoryContext& ctx, Expr src, std::int32_t eps, int d) {
  std::optional<localRepr> r = getLocalRepr(ctx, src, 1, eps);
  if (!r) return std::nullopt;
  if (r->isZero()) {
    r = getLocalRepr(ctx, src, 5, eps);
    if (!r) return std::nullopt;
    if (r->isZero()) return limitZero(0, src);
  }
  const std::int32_t s = r->start;
  const Expr c = r->coeff[0];
  int sign = inferSign(ctx, c);
  if (s % 2 != 0) sign *= d;
  if (s > 0) return limitZero(sign, src);
  if (s < 0) return limitInf(sign, src);
  return limitFinite(ctx, c, src);
}

std::optional<limit> limitIndetAddZero(MemoryContext& ctx, const limit& p, const limit& q, Expr src,
                                       std::int32_t eps, int d, bool repeat) {
  if (std::optional<limit> r = limitIndetLocalRepr(ctx, src, eps, d)) return r;
  // p + q = q (p/q + 1).
  const std::optional<limit> ratio = limitDiv(ctx, p, q, eps, d, repeat);
  if (!ratio) return std::nullopt;
  switch (ratio->kind) {
    case L::Zero:
      return limitZero(q.sign, src);
    case L::Finite: {
      const Expr plusOne = Simplify(ctx, ctx.Add({ratio->val, Expr::Integer(1)}));
      return limitZero(q.sign * inferSign(ctx, plusOne), src);
    }
    case L::Bounded:
      return limitZero(0, src);
    case L::Infinite:
      // p outweighs q: the sum approaches 0 from p's side.
      return limitZero(p.sign, src);
  }
  return std::nullopt;
}

std::optional<limit> limitIndetAddInf(MemoryContext& ctx, const limit& p, const limit& q, Expr src,
                                      std::int32_t eps, int d, bool repeat) {
  if (std::optional<limit> r = limitIndetLocalRepr(ctx, src, eps, d)) return r;
  if (std::optional<limit> r = addLogs(ctx, p, q, eps, d, repeat)) return withSrc(*r, src);
  // p + q = q (p/q + 1).
  const std::optional<limit> ratio = limitDiv(ctx, p, q, eps, d, repeat);
  if (!ratio) return std::nullopt;
  switch (ratio->kind) {
    case L::Zero:
      return limitInf(q.sign, src);
    case L::Finite: {
      const std::optional<limit> plusOne = limitAdd(
          ctx, ratio, limitFinite(ctx, Expr::Integer(1), Expr::Integer(1)), eps, d, repeat);
      util::Assert(plusOne && (plusOne->kind == L::Zero || plusOne->kind == L::Finite), "");
      if (plusOne->kind == L::Zero) return std::nullopt;
      return limitInf(q.sign * plusOne->sign, src);
    }
    case L::Infinite:
      return limitInf(ratio->sign * q.sign, src);
    case L::Bounded:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<limit> limitIndetMulZeroInf(MemoryContext& ctx, const limit& p, const limit& q,
                                          Expr src, std::int32_t eps, int d, bool repeat) {
  if (std::optional<limit> r = limitIndetLocalRepr(ctx, src, eps, d)) return r;
  if (std::optional<limit> r = exponentialFactors(ctx, src, p.sign * q.sign, eps, d, repeat)) {
    return r;
  }
  // 0 · ∞ = ∞ / (1/0).
  if (std::optional<limit> r = limitIndetDivBySlope(ctx, q.src, ctx->Div(Expr::Integer(1), p.src),
                                                    src, eps, d, repeat)) {
    return r;
  }
  return dominantTerms(ctx, q, p, false, src, eps, d, repeat);
}

std::optional<limit> limitIndetDiv(MemoryContext& ctx, const limit& p, const limit& q, Expr src,
                                   std::int32_t eps, int d, bool repeat) {
  if (std::optional<limit> r = limitIndetLocalRepr(ctx, src, eps, d)) return r;
  const Expr n = Simplify(ctx, p.src);
  const Expr m = Simplify(ctx, q.src);
  if (n.Type == ExprType::Pow && m.Type == ExprType::Pow) {
    // u^w / v^w = e^(w ln(u/v)).
    const auto [u, w] = ctx->Take2(n);
    const auto [v, z] = ctx->Take2(m);
    if (ctx.Compare(w, z) == 0 && dependent(ctx, w, eps)) {
      const Expr exponent = ctx.Mul({w, ctx->LogE(ctx->Div(u, v))});
      return withSrc(limitExp(ctx, limitEps(ctx, exponent, eps, d, repeat)), src);
    }
  }
  if (std::optional<limit> r = exponentialFactors(ctx, src, p.sign * q.sign, eps, d, repeat)) {
    return r;
  }
  if (std::optional<limit> r = limitIndetDivBySlope(ctx, n, m, src, eps, d, repeat)) return r;
  return dominantTerms(ctx, p, q, true, src, eps, d, repeat);
}

std::optional<limit> limitIndetDivBySlope(MemoryContext& ctx, Expr numerator, Expr denominator,
                                          Expr src, std::int32_t eps, int d, bool repeat) {
  if (repeat) return std::nullopt;
  const Expr n = diff(ctx, numerator, eps, false);
  const Expr m = diff(ctx, denominator, eps, false);
  const Expr quotient = Simplify(ctx, ctx->Div(n, m));
  const bool simpler = measure(ctx, quotient, eps) < measure(ctx, src, eps);
  const std::optional<limit> l = limitEps(ctx, quotient, eps, d, !simpler);
  if (!l || l->kind == L::Bounded) return std::nullopt;
  return withSrc(*l, src);
}

double measure(MemoryContext& ctx, Expr e, std::int32_t eps) {
  e = Simplify(ctx, e);
  if (IsZero(e)) return 0;
  const FactorPair factors = factor2(ctx.Mem(), e);
  const std::vector<Expr> num = factors.Num.ToVector();
  const std::vector<Expr> den = factors.Den.ToVector();
  const FactorSplit n = separateIndependent(ctx, num, eps);
  const FactorSplit m = separateIndependent(ctx, den, eps);
  const std::size_t dependents = n.Dependent.size() + m.Dependent.size();
  if (dependents == 0) return 1;
  const bool independents = !n.Independent.empty() || !m.Independent.empty();
  if (independents || dependents > 1) {
    double sum = 0;
    for (const Expr f : n.Dependent) sum += measure(ctx, f, eps);
    for (const Expr f : m.Dependent) sum += measure(ctx, f, eps);
    return sum + (!n.Dependent.empty() && !m.Dependent.empty() ? 1 : 2);
  }
  return measureFactor(ctx, n.Dependent.empty() ? m.Dependent[0] : n.Dependent[0], eps);
}

}  // namespace ng
