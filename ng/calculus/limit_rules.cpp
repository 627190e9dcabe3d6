// limitEps: the limit of a real expression as ε tends to 0, by node kind.
// Constant factors are taken out first; every rule combines the limits of
// the operands with the record algebra (limit_algebra.cpp).

#include <optional>
#include <span>
#include <vector>

#include "ng/analysis/inspect.h"
#include "ng/calculus/limit.h"
#include "ng/calculus/local_rational.h"
#include "ng/simplify/factor_lists.h"
#include "ng/simplify/simplify.h"
#include "ng/symbols/builtin_symbols.h"

namespace ng {

namespace {

using L = limitKind;

// The nesting of limitEps on this thread, which the indeterminate forms
// re-enter; undone however limitEps is left. Past the limit the evaluation
// fails as every engine recursion past its budget does.
thread_local int limitDepth = 0;

class limitDepthGuard {
 public:
  limitDepthGuard() {
    if (++limitDepth > kMaxLimitDepth) [[unlikely]] {
      --limitDepth;
      throw Error(ErrorType::RecursionTooDeep);
    }
  }
  ~limitDepthGuard() { --limitDepth; }
  limitDepthGuard(const limitDepthGuard&) = delete;
  limitDepthGuard& operator=(const limitDepthGuard&) = delete;
};

bool isSymbol(Expr x, std::int32_t code) {
  return x.Type == ExprType::Symbol && x.Value == code;
}

struct limitArgs {
  MemoryContext& ctx;
  std::int32_t eps;
  int d;
  bool repeat;

  std::optional<limit> of(Expr e) const { return limitEps(ctx, e, eps, d, repeat); }
};

using limitCombine = std::optional<limit> (*)(MemoryContext&, const std::optional<limit>&,
                                              const std::optional<limit>&, std::int32_t, int, bool);

// A sum or a product: the operands independent of eps gathered into one
// value (with none, the empty sum 0 or product 1), then every dependent
// operand's limit combined into it in operand order.
std::optional<limit> foldLimit(const limitArgs& a, Expr e,
                               Expr (MemoryContext::*gather)(std::span<const Expr>),
                               limitCombine combine) {
  MemoryContext& ctx = a.ctx;
  const std::vector<Expr> operands = ctx->List(e).ToVector();
  const FactorSplit split = separateIndependent(ctx, operands, a.eps);
  const Expr c = (ctx.*gather)(split.Independent);
  std::optional<limit> acc = limitFinite(ctx, c, c);
  bool first = split.Independent.empty();
  for (const Expr operand : split.Dependent) {
    const std::optional<limit> l = a.of(operand);
    if (!l) return std::nullopt;
    // The empty sum is a zero of no side, which sends a first term that
    // vanishes to its series; one without a series (e^(1/ε)) is itself the
    // sum so far.
    acc = combine(ctx, acc, l, a.eps, a.d, a.repeat);
    if (!acc && first) acc = l;
    if (!acc) return std::nullopt;
    first = false;
  }
  return acc;
}

std::optional<limit> quotientLimit(const limitArgs& a, Expr e) {
  const auto [numerator, denominator] = a.ctx->Take2(e);
  // u^w / v^w whose powers have no limits of their own, as (a + ε)^(1/ε) /
  // a^(1/ε) for a of unknown size beside 1, may have one as e^(w ln(u/v)).
  const auto together = [&] {
    return limitPowerQuotient(a.ctx, numerator, denominator, e, a.eps, a.d, a.repeat);
  };
  const std::optional<limit> n = a.of(numerator);
  if (!n) return together();
  const std::optional<limit> d = a.of(denominator);
  if (!d) return together();
  return limitDiv1(a.ctx, n, d, e, a.eps, a.d, a.repeat);
}

// The side from which b^x approaches 0 when b does: from above when b does,
// otherwise by the parity of the exponent.
int vanishingPowerSign(MemoryContext& ctx, const limit& base, Expr exponent) {
  if (base.sign > 0) return 1;
  switch (inferParity(ctx, exponent)) {
    case 0:
      return 1;
    case 1:
      return base.sign;
    default:
      return 0;
  }
}

// A bound on |t| for an oscillating t built from sines and cosines, number
// factors, products and absolute values; none for anything else.
std::optional<localRational> oscillationBound(const Memory& m, Expr t) {
  switch (t.Type) {
    case ExprType::Sin:
    case ExprType::Cos:
      return localRational::Integer(1);
    case ExprType::Abs:
      return oscillationBound(m, m.Take1(t));
    case ExprType::Mul: {
      localRational bound = localRational::Integer(1);
      for (const Expr f : m.List(t)) {
        std::optional<localRational> b = localRational::Of(m, f);
        if (b) {
          if (b->Numerator() < 0) b->Negate();
        } else {
          b = oscillationBound(m, f);
        }
        if (!b || !bound.Mul(*b)) return std::nullopt;
      }
      return bound;
    }
    default:
      return std::nullopt;
  }
}

// Whether t is a sine or cosine, times a number.
bool scaledSineOrCosine(const Memory& m, Expr t) {
  if (t.Type == ExprType::Mul && m.List(t).size() == 2 &&
      localRational::IsNumber(m, m.List(t)[0])) {
    t = m.List(t)[1];
  }
  return t.Type == ExprType::Sin || t.Type == ExprType::Cos;
}

// b^(p/q) for an oscillating b and a number p/q > 0 oscillates too where
// the power is strictly monotone on b's values: for an odd p (an even root
// is not negative), or where b is a sine or cosine of a growing argument,
// which sweeps -1 to 1 again and again. An even power of another b of
// either sign may settle (a sign that keeps changing).
std::optional<limit> oscillationPower(const limitArgs& a, Expr base, Expr exponent, Expr e) {
  const std::optional<localRational> c = localRational::Of(a.ctx.Mem(), exponent);
  if (!c || c->Numerator() <= 0) return std::nullopt;
  const bool root = c->Denominator() % 2 == 0;
  if (c->Numerator() % 2 != 0) return limitBounded(root ? 1 : 0, e);
  const Expr wave = base.Type == ExprType::Mul ? a.ctx->List(base)[1] : base;
  if (!scaledSineOrCosine(a.ctx.Mem(), base)) return std::nullopt;
  const std::optional<limit> argument = a.of(a.ctx->Take1(wave));
  if (!argument || argument->kind != L::Infinite) return std::nullopt;
  return limitBounded(1, e);
}

std::optional<limit> powerLimit(const limitArgs& a, Expr e) {
  MemoryContext& ctx = a.ctx;
  const auto [base, exponent] = ctx->Take2(e);
  if (isSymbol(base, kSymE)) return limitExp(ctx, a.of(exponent));
  const std::optional<limit> b = a.of(base);
  if (!b) return std::nullopt;
  const std::optional<limit> x = a.of(exponent);
  if (!x) return std::nullopt;
  if (b->kind == L::Bounded) {
    if (limitBoundedSide(ctx, base, a.eps, a.d, a.repeat) > 0) {
      // ln b oscillates between bounds too: b^x = e^(x ln b).
      const limit logarithm = limitBounded(0, ctx->LogE(base));
      return limitExp(ctx, limitMul(ctx, x, logarithm, a.eps, a.d, a.repeat));
    }
    if (std::optional<limit> r = oscillationPower(a, base, exponent, e)) return r;
  }
  if (b->kind == L::Finite && x->kind == L::Finite) {
    return limitFinite(ctx, ctx->Pow(b->val, x->val), e);
  }
  if (b->kind == L::Zero && x->kind == L::Finite) {
    // b^c with b -> 0: 0 for c > 0, infinite for c < 0 (the reciprocal of a
    // vanishing power); for a c of unknown sign nothing can be said.
    const int sign = vanishingPowerSign(ctx, *b, exponent);
    if (x->sign > 0) return limitZero(sign, e);
    if (x->sign < 0) return limitInf(sign, e);
    return std::nullopt;
  }
  if (b->kind == L::Finite && x->kind == L::Zero) return limitFinite(ctx, Expr::Integer(1), e);
  // b^x = e^(x ln b).
  return limitExp(ctx, limitMul(ctx, x, limitLogE(ctx, b), a.eps, a.d, a.repeat));
}

// |A|: a zero from above, |v|, +∞. The size of an oscillation may settle
// (a sign that keeps changing); that of a sine or cosine that oscillates
// does not.
std::optional<limit> absLimit(const limitArgs& a, Expr e) {
  MemoryContext& ctx = a.ctx;
  const Expr argument = ctx->Take1(e);
  const std::optional<limit> arg = a.of(argument);
  if (!arg) return std::nullopt;
  switch (arg->kind) {
    case L::Zero:
      return limitZero(1, e);
    case L::Finite:
      return limitFinite(ctx, ctx->Abs(arg->val), e);
    case L::Bounded:
      if (!scaledSineOrCosine(ctx.Mem(), argument)) return std::nullopt;
      return limitBounded(1, e);
    case L::Infinite:
      return limitInf(1, e);
  }
  return std::nullopt;
}

std::optional<limit> logLimit(const limitArgs& a, Expr e) {
  MemoryContext& ctx = a.ctx;
  const auto [base, argument] = ctx->Take2(e);
  if (isSymbol(base, kSymE)) {
    const std::optional<limit> arg = a.of(argument);
    // The logarithm of a value that oscillates clear above 0 oscillates.
    if (arg && arg->kind == L::Bounded &&
        limitBoundedSide(ctx, argument, a.eps, a.d, a.repeat) > 0) {
      return limitBounded(0, e);
    }
    return limitLogE(ctx, arg);
  }
  const std::optional<limit> arg = a.of(argument);
  if (!arg) return std::nullopt;
  if (!dependent(ctx, base, a.eps) && arg->kind == L::Finite) {
    return limitFinite(ctx, ctx->Log(base, arg->val), e);
  }
  // The change of base ln x / ln b.
  return limitDiv(ctx, limitLogE(ctx, arg), limitLogE(ctx, a.of(base)), a.eps, a.d, a.repeat);
}

Expr halfPi(MemoryContext& ctx) {
  return ctx.Div(Expr::Symbol(kSymPi), Expr::Integer(2));
}

// The functions of one argument, by the kind and sign of the argument's
// limit; f(v) is the finite limit of the raw node over v.
std::optional<limit> functionLimit(const limitArgs& a, Expr e) {
  MemoryContext& ctx = a.ctx;
  const std::optional<limit> arg = a.of(ctx->Take1(e));
  if (!arg) return std::nullopt;
  const auto at = [&](Expr v) { return limitFinite(ctx, Expr{e.Type, 0, 0, ctx->New1(v)}, e); };
  const Expr zero = Expr::Integer(0);
  const int s = arg->sign;
  switch (arg->kind) {
    case L::Finite:
      return at(arg->val);
    case L::Zero:
      switch (e.Type) {
        case ExprType::Sin:
        case ExprType::Asin:
        case ExprType::Atan:
          return limitZero(s, e);
        case ExprType::Cos:
          return limitFinite(ctx, Expr::Integer(1), e);
        case ExprType::Acos:
          return limitFinite(ctx, halfPi(ctx), e);
        default:  // the Airy functions, at 0 whatever the side
          return at(zero);
      }
    case L::Bounded:
      return limitBounded(e.Type == ExprType::Acos ? 1 : 0, e);
    case L::Infinite:
      break;
  }
  switch (e.Type) {
    case ExprType::Sin:
    case ExprType::Cos:
      return limitBounded(0, e);
    case ExprType::Atan:
      if (s > 0) return limitFinite(ctx, halfPi(ctx), e);
      if (s < 0) return limitFinite(ctx, ctx->Minus(halfPi(ctx)), e);
      return limitBounded(0, e);
    case ExprType::Ai:
      return limitZero(s > 0 ? 1 : 0, e);
    case ExprType::Bi:
      if (s > 0) return limitInf(1, e);
      if (s < 0) return limitZero(0, e);
      return std::nullopt;
    case ExprType::AiDiff:
      if (s > 0) return limitZero(-1, e);
      return std::nullopt;
    case ExprType::BiDiff:
      if (s > 0) return limitInf(1, e);
      return std::nullopt;
    default:  // arcsine and arccosine of an infinity
      return std::nullopt;
  }
}

}  // namespace

int limitBoundedSide(MemoryContext& ctx, Expr e, std::int32_t eps, int d, bool repeat) {
  e = Simplify(ctx, e);
  if (e.Type != ExprType::Add) return 0;
  // e = c + (terms that vanish) + (oscillations of at most the bound).
  localRational c, bound;
  for (const Expr t : ctx->List(e)) {
    std::optional<localRational> v = localRational::Of(ctx.Mem(), t);
    if (!v && dependent(ctx, t, eps)) {
      const std::optional<limit> l = limitEps(ctx, t, eps, d, repeat);
      if (!l) return 0;
      if (l->kind == L::Zero) continue;
      if (l->kind == L::Finite) {
        v = localRational::Of(ctx.Mem(), l->val);
      } else if (l->kind == L::Bounded) {
        const std::optional<localRational> b = oscillationBound(ctx.Mem(), Simplify(ctx, t));
        if (!b || !bound.Add(*b)) return 0;
        continue;
      }
    }
    if (!v || !c.Add(*v)) return 0;
  }
  const int side = c.Numerator() > 0 ? 1 : c.Numerator() < 0 ? -1 : 0;
  // |c| - bound > 0.
  localRational margin = c;
  if (side < 0) margin.Negate();
  bound.Negate();
  if (!margin.Add(bound) || margin.Numerator() <= 0) return 0;
  return side;
}

std::optional<limit> limitEps(MemoryContext& ctx, Expr e, std::int32_t eps, int d, bool repeat) {
  const limitDepthGuard depth;
  e = Simplify(ctx, e);
  if (!dependent(ctx, e, eps)) return limitFinite(ctx, e, e);
  const limitArgs a{ctx, eps, d, repeat};
  {
    const std::vector<Expr> factors = factor1(ctx, e);
    const FactorSplit split = separateIndependent(ctx, factors, eps);
    if (!split.Independent.empty()) {
      const Expr c = ctx.MulL(split.Independent);
      const Expr r = ctx.MulL(split.Dependent);
      const std::optional<limit> rest = a.of(r);
      if (!rest) return std::nullopt;
      return limitMul(ctx, limitFinite(ctx, c, c), rest, eps, d, repeat);
    }
  }
  switch (e.Type) {
    case ExprType::Symbol:
      if (e.Value == eps) return limitZero(d, e);
      return std::nullopt;
    case ExprType::Add:
      return foldLimit(a, e, &MemoryContext::AddL, limitAdd);
    case ExprType::Mul:
      return foldLimit(a, e, &MemoryContext::MulL, limitMul);
    case ExprType::Div:
      return quotientLimit(a, e);
    case ExprType::Pow:
      return powerLimit(a, e);
    case ExprType::Log:
      return logLimit(a, e);
    case ExprType::Abs:
      return absLimit(a, e);
    case ExprType::Sin:
    case ExprType::Cos:
    case ExprType::Asin:
    case ExprType::Acos:
    case ExprType::Atan:
    case ExprType::Ai:
    case ExprType::Bi:
    case ExprType::AiDiff:
    case ExprType::BiDiff:
      return functionLimit(a, e);
    default:
      return std::nullopt;
  }
}

}  // namespace ng
