// The indeterminate forms of real limits: opposite zeros or infinities
// added, zero times infinity, zero over zero and infinity over infinity.
// The local series decides first; then a rewrite of logarithms or powers
// where one applies; then l'Hôpital's rule, which recurses only while the
// complexity measure strictly falls and otherwise allows one more limit
// without it.

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "ng/analysis/inspect.h"
#include "ng/calculus/diff.h"
#include "ng/calculus/limit.h"
#include "ng/calculus/local_rational.h"
#include "ng/calculus/local_repr.h"
#include "ng/simplify/factor_lists.h"
#include "ng/simplify/simplify.h"
#include "ng/store/structural_order.h"
#include "ng/symbols/builtin_symbols.h"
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

// p + q where that is decided without an indeterminate form: two zeros of
// opposite or unknown sides make a zero of unknown side, opposite or
// unsigned infinities nothing.
std::optional<limit> decidedSum(MemoryContext& ctx, const limit& p, const limit& q,
                                std::int32_t eps, int d, bool repeat) {
  const bool undecided = p.kind == q.kind && (p.kind == L::Zero || p.kind == L::Infinite) &&
                         (p.sign == 0 || p.sign != q.sign);
  if (!undecided) return limitAdd(ctx, p, q, eps, d, repeat);
  if (p.kind == L::Zero) return limitZero(0, ctx.Add({p.src, q.src}));
  return std::nullopt;
}

// p + q for infinities of opposite signs, as q (p/q + 1).
std::optional<limit> sumByRatio(MemoryContext& ctx, const limit& p, const limit& q, Expr src,
                                std::int32_t eps, int d, bool repeat) {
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

// The sum of the terms' limits, each taken alone: opposite infinities by
// their ratio, never by the logarithm rewrite, which would multiply the
// terms' arguments back into the product they came from.
std::optional<limit> separateSum(MemoryContext& ctx, std::span<const Expr> terms, std::int32_t eps,
                                 int d, bool repeat) {
  std::optional<limit> acc;
  for (const Expr t : terms) {
    const std::optional<limit> l = limitEps(ctx, t, eps, d, repeat);
    if (!l) return std::nullopt;
    if (!acc) {
      acc = l;
      continue;
    }
    const bool opposite = acc->kind == L::Infinite && l->kind == L::Infinite && acc->sign != 0 &&
                          acc->sign == -l->sign;
    acc = opposite ? sumByRatio(ctx, *acc, *l, ctx.Add({acc->src, l->src}), eps, d, repeat)
                   : decidedSum(ctx, *acc, *l, eps, d, repeat);
    if (!acc) return std::nullopt;
  }
  return acc;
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
  // A positive b to a symbolic constant y is e^(y ln b) too: its derivative
  // is not formed without the option for unknown powers, so l'Hôpital's
  // rule cannot weigh it against a logarithm.
  bool symbolic = false;
  auto sort = [&](ExprItems list, bool denominator) {
    for (const Expr f : list) {
      if (f.Type == ExprType::Pow) {
        const auto [a, u] = ctx->Take2(f);
        const bool natural = a.Type == ExprType::Symbol && a.Value == kSymE;
        const bool unknownPower = !natural && dependent(ctx, a, eps) && !dependent(ctx, u, eps) &&
                                  !localRational::IsNumber(ctx.Mem(), u) && inferSign(ctx, a) > 0;
        if (unknownPower || (dependent(ctx, u, eps) &&
                             (natural || (!dependent(ctx, a, eps) && inferSign(ctx, a) > 0)))) {
          symbolic = symbolic || unknownPower;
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
  const std::optional<limit> l =
      limitExp(ctx, symbolic ? separateSum(ctx, exponent, eps, d, repeat)
                             : limitEps(ctx, ctx.AddL(exponent), eps, d, repeat));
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

// The factors of a quotient src whose limits are finite values, taken out:
// lim (F R) = lim F lim R. None when no factor, or every factor, has one.
std::optional<limit> finiteFactors(MemoryContext& ctx, Expr src, std::int32_t eps, int d,
                                   bool repeat) {
  const FactorPair factors = factor2(ctx.Mem(), Simplify(ctx, src));
  std::vector<Expr> finite[2], rest[2];
  const auto sort = [&](ExprItems list, int side) {
    for (const Expr f : list) {
      if (dependent(ctx, f, eps)) {
        const std::optional<limit> l = limitEps(ctx, f, eps, d, repeat);
        if (l && l->kind == L::Finite) {
          finite[side].push_back(l->val);
          continue;
        }
      }
      rest[side].push_back(f);
    }
  };
  sort(factors.Num, 0);
  sort(factors.Den, 1);
  if (finite[0].empty() && finite[1].empty()) return std::nullopt;
  const Expr r = ctx.Div(ctx.MulL(rest[0]), ctx.MulL(rest[1]));
  if (!dependent(ctx, r, eps)) return std::nullopt;
  const Expr value = ctx.Div(ctx.MulL(finite[0]), ctx.MulL(finite[1]));
  const std::optional<limit> l = limitEps(ctx, r, eps, d, repeat);
  if (!l) return std::nullopt;
  return withSrc(limitMul(ctx, limitFinite(ctx, value, value), l, eps, d, repeat), src);
}

// ∞/∞ with a sum S among the numerator's factors, N = S R: the sum's terms
// over D one by one, R (S / D). The simplifier would bring the quotients
// back over one denominator, as it brought 1 - e^(-1/ε) to
// (e^(1/ε) - 1) / e^(1/ε), whose exponentials l'Hôpital's rule only
// differentiates into themselves again.
std::optional<limit> termsOverDenominator(MemoryContext& ctx, Expr numerator, Expr denominator,
                                          Expr src, std::int32_t eps, int d, bool repeat) {
  const std::vector<Expr> factors = factor1(ctx, numerator);
  const auto sum =
      std::find_if(factors.begin(), factors.end(), [](Expr f) { return f.Type == ExprType::Add; });
  if (sum == factors.end()) return std::nullopt;
  std::optional<limit> terms;
  for (const Expr t : ctx->List(*sum)) {
    const std::optional<limit> l = limitEps(ctx, ctx.Div(t, denominator), eps, d, repeat);
    if (!l) return std::nullopt;
    terms = terms ? decidedSum(ctx, *terms, *l, eps, d, repeat) : l;
    if (!terms) return std::nullopt;
  }
  std::vector<Expr> others(factors.begin(), sum);
  others.insert(others.end(), sum + 1, factors.end());
  if (others.empty()) return withSrc(terms, src);
  const std::optional<limit> r = limitEps(ctx, ctx.MulL(others), eps, d, repeat);
  if (!r) return std::nullopt;
  // Zero times infinity would be the indeterminate form again.
  const bool undecided = (r->kind == L::Zero && terms->kind == L::Infinite) ||
                         (r->kind == L::Infinite && terms->kind == L::Zero);
  if (undecided) return std::nullopt;
  return withSrc(limitMul(ctx, r, terms, eps, d, repeat), src);
}

// u^c / D = (u / D^(1/c))^c for a number c > 0 that is no integer and a D
// of known sign: the root of a sum against an exponential, √(4·4^x + 1) /
// 2^x, is the root of a quotient whose terms divide one by one.
std::optional<limit> rootOverDenominator(MemoryContext& ctx, Expr numerator, const limit& q,
                                         Expr src, std::int32_t eps, int d, bool repeat) {
  if (numerator.Type != ExprType::Pow || q.sign == 0) return std::nullopt;
  const auto [u, c] = ctx->Take2(numerator);
  const std::optional<localRational> y = localRational::Of(ctx.Mem(), c);
  if (!y || y->Numerator() <= 0 || y->Denominator() == 1) return std::nullopt;
  const Expr magnitude = q.sign > 0 ? q.src : ctx->Minus(q.src);
  const Expr inverse = ctx.Div(Expr::Integer(y->Denominator()), Expr::Integer(y->Numerator()));
  const std::optional<limit> inner =
      limitEps(ctx, ctx.Div(u, ctx->Pow(magnitude, inverse)), eps, d, repeat);
  if (!inner) return std::nullopt;
  std::optional<limit> r;
  switch (inner->kind) {
    case L::Zero:
      r = limitZero(inner->sign > 0 ? 1 : 0, src);
      break;
    case L::Finite:
      r = limitFinite(ctx, ctx->Pow(inner->val, c), src);
      break;
    case L::Infinite:
      if (inner->sign <= 0) return std::nullopt;
      r = limitInf(1, src);
      break;
    case L::Bounded:
      return std::nullopt;
  }
  return q.sign > 0 ? r : negated(ctx, *r, src);
}

// The leading term of a quotient N/D is N's over D's: each found through
// the first order that shows it, where the series of the quotient would
// need D through that order plus twice D's leading power, terms that do
// not decide the limit and may leave 32 bits. Without a reciprocal, D may
// vanish to a higher order than a denominator of a series.
constexpr std::int32_t kLeadingOrder = 2 * kLocalMaxShift;
struct localQuotientTerm {
  std::int32_t start;
  Expr coefficient;
};
std::optional<localQuotientTerm> leadingQuotientTerm(MemoryContext& ctx, Expr src,
                                                     std::int32_t eps) {
  const Expr e = Simplify(ctx, src);
  if (e.Type != ExprType::Div) return std::nullopt;
  const auto [numerator, denominator] = ctx->Take2(e);
  const auto first = [&](Expr f) {
    return localFirstTerm([&](std::int32_t k) { return getLocalRepr(ctx, f, k, eps); }, 1,
                          kLeadingOrder);
  };
  const std::optional<localLeading> n = first(numerator);
  if (!n) return std::nullopt;
  const std::optional<localLeading> m = first(denominator);
  if (!m) return std::nullopt;
  return localQuotientTerm{n->series.start - m->series.start,
                           ctx.Div(n->series.coeff[0], m->series.coeff[0])};
}

}  // namespace

std::optional<limit> limitIndetLocalRepr(MemoryContext& ctx, Expr src, std::int32_t eps, int d) {
  // The leading term c eps^s of the series decides.
  const auto leading = [&](std::int32_t s, Expr c) {
    int sign = inferSign(ctx, c);
    if (s % 2 != 0) sign *= d;
    if (s > 0) return limitZero(sign, src);
    if (s < 0) return limitInf(sign, src);
    return limitFinite(ctx, c, src);
  };
  if (const std::optional<localQuotientTerm> t = leadingQuotientTerm(ctx, src, eps)) {
    return leading(t->start, t->coefficient);
  }
  std::optional<localRepr> r = getLocalRepr(ctx, src, 1, eps);
  if (!r) return std::nullopt;
  if (r->isZero()) {
    r = getLocalRepr(ctx, src, 5, eps);
    if (!r) return std::nullopt;
    if (r->isZero()) return limitZero(0, src);
  }
  return leading(r->start, r->coeff[0]);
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
  return sumByRatio(ctx, p, q, src, eps, d, repeat);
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
  if (std::optional<limit> r = limitPowerQuotient(ctx, n, m, src, eps, d, repeat)) return r;
  if (std::optional<limit> r = finiteFactors(ctx, src, eps, d, repeat)) return r;
  if (p.kind == L::Infinite) {
    if (std::optional<limit> r = termsOverDenominator(ctx, n, m, src, eps, d, repeat)) return r;
  }
  if (std::optional<limit> r = rootOverDenominator(ctx, n, q, src, eps, d, repeat)) return r;
  if (std::optional<limit> r = exponentialFactors(ctx, src, p.sign * q.sign, eps, d, repeat)) {
    return r;
  }
  if (std::optional<limit> r = limitIndetDivBySlope(ctx, n, m, src, eps, d, repeat)) return r;
  return dominantTerms(ctx, p, q, true, src, eps, d, repeat);
}

std::optional<limit> limitPowerQuotient(MemoryContext& ctx, Expr numerator, Expr denominator,
                                        Expr src, std::int32_t eps, int d, bool repeat) {
  if (numerator.Type != ExprType::Pow || denominator.Type != ExprType::Pow) return std::nullopt;
  // u^w / v^w = e^(w ln(u/v)).
  const auto [u, w] = ctx->Take2(numerator);
  const auto [v, z] = ctx->Take2(denominator);
  if (ctx.Compare(w, z) != 0 || !dependent(ctx, w, eps)) return std::nullopt;
  const Expr exponent = ctx.Mul({w, ctx->LogE(ctx->Div(u, v))});
  return withSrc(limitExp(ctx, limitEps(ctx, exponent, eps, d, repeat)), src);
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
