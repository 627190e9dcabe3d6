// Primitives by the rules of ng/calculus/integral.h.

#include <optional>
#include <vector>

#include "ng/analysis/inspect.h"
#include "ng/analysis/substitution.h"
#include "ng/calculus/integral.h"
#include "ng/simplify/expand.h"
#include "ng/simplify/simplify.h"
#include "ng/symbols/builtin_symbols.h"

namespace ng {

namespace {

bool isE(Expr x) {
  return x.Type == ExprType::Symbol && x.Value == kSymE;
}

// An integer literal, or a quotient of two integer literals with a non-zero
// denominator.
bool rationalLiteral(MemoryContext& ctx, Expr h) {
  if (h.Type == ExprType::Integer) return true;
  if (h.Type != ExprType::Div) return false;
  const auto [p, q] = ctx->Take2(h);
  return p.Type == ExprType::Integer && q.Type == ExprType::Integer && NotZero(q);
}

class primitives {
 public:
  primitives(MemoryContext& ctx, std::int32_t x, singularPoints* singular)
      : ctx_(ctx), x_(x), X_(Expr::Symbol(x)), singular_(singular) {}

  std::optional<Expr> of(Expr f) {
    f = Simplify(ctx_, f);
    if (IsZero(f)) return Expr::Integer(0);
    if (!dependent(ctx_, f, x_)) return mulL({f, X_});
    switch (f.Type) {
      case ExprType::Symbol:
        if (f.Value != x_) return std::nullopt;  // depends on x through presets only
        return ctx_.Div(m().Pow(X_, Expr::Integer(2)), Expr::Integer(2));
      case ExprType::Pow: {
        const auto [g, h] = m().Take2(f);
        if (!dependent(ctx_, h, x_)) {
          if (auto r = powerRuleI(g, h)) return r;
        }
        if (!dependent(ctx_, g, x_)) return expRule(g, h);
        return std::nullopt;
      }
      case ExprType::Mul:
        return product(f);
      case ExprType::Add:
        return sumOf(m().List(f));
      case ExprType::Div:
        return quotient(f);
      case ExprType::Log:
        return logarithm(f);
      case ExprType::Sin: {
        const Expr u = m().Take1(f);
        return linearRule(ctx_, u, m().Minus(m().Cos(u)), x_);
      }
      case ExprType::Cos: {
        const Expr u = m().Take1(f);
        return linearRule(ctx_, u, m().Sin(u), x_);
      }
      case ExprType::AiDiff: {
        const Expr u = m().Take1(f);
        return linearRule(ctx_, u, m().Ai(u), x_);
      }
      case ExprType::BiDiff: {
        const Expr u = m().Take1(f);
        return linearRule(ctx_, u, m().Bi(u), x_);
      }
      default:
        return std::nullopt;
    }
  }

 private:
  Expr mulL(std::initializer_list<Expr> l) {
    return ctx_.MulL(std::span<const Expr>(l.begin(), l.size()));
  }

  // The canonical sum of the primitives of all terms.
  template <class List>
  std::optional<Expr> sumOf(const List& terms) {
    std::vector<Expr> out;
    out.reserve(terms.size());
    for (const Expr t : terms) {
      const std::optional<Expr> p = of(t);
      if (!p) return std::nullopt;
      out.push_back(*p);
    }
    return ctx_.AddL(out);
  }

  std::optional<Expr> product(Expr f) {
    const FactorSplit split = extractIndependent(ctx_, f, x_);
    if (!split.Independent.empty() && !split.Dependent.empty()) {
      if (const auto G = of(ctx_.MulL(split.Dependent))) {
        return ctx_.Mul2R(split.Independent, *G);
      }
    }
    const std::vector<Expr> terms = distributeL(ctx_, f);
    if (terms.size() < 2) return std::nullopt;
    return sumOf(terms);
  }

  std::optional<Expr> quotient(Expr f) {
    const auto [n, d] = m().Take2(f);
    if (!dependent(ctx_, n, x_)) {
      const FactorSplit split = extractIndependent(ctx_, d, x_);
      if (!split.Independent.empty() && !split.Dependent.empty()) {
        const Expr rest = ctx_.Div(Expr::Integer(1), ctx_.MulL(split.Dependent));
        if (const auto G = of(rest)) {
          return mulL({ctx_.Div(n, ctx_.MulL(split.Independent)), *G});
        }
      }
      if (const auto R = reciprocalRule(d)) return mulL({n, *R});
      if (d.Type == ExprType::Pow) {
        const auto [g, h] = m().Take2(d);
        const Expr minusH = Simplify(ctx_, m().Minus(h));
        std::optional<Expr> r;
        if (!dependent(ctx_, minusH, x_)) r = powerRuleI(g, minusH);
        if (!r && !dependent(ctx_, g, x_)) r = expRule(g, minusH);
        if (r) return mulL({n, *r});
      }
      return std::nullopt;
    }
    if (!dependent(ctx_, d, x_)) {
      if (const auto G = of(n)) return ctx_.Div(*G, d);
    }
    return std::nullopt;
  }

  std::optional<Expr> logarithm(Expr f) {
    const auto [b, u] = m().Take2(f);
    if (!dependent(ctx_, b, x_)) {
      const Expr uLog = mulL({u, f});
      if (isE(b)) {
        if (auto r = linearRule(ctx_, u, m().Sub(uLog, u), x_)) return r;
      }
      return linearRule(ctx_, u, m().Sub(uLog, ctx_.Div(u, m().LogE(b))), x_);
    }
    if (!dependent(ctx_, u, x_)) {
      if (const auto G = of(ctx_.Div(Expr::Integer(1), m().LogE(b)))) {
        return mulL({m().LogE(u), *G});
      }
    }
    return std::nullopt;
  }

  // g^h for an exponent independent of x.
  std::optional<Expr> powerRuleI(Expr g, Expr h) {
    if (IsMinusOne(h)) return reciprocalRule(g);
    if (!rationalLiteral(ctx_, h) && !ctx_.opt().CalculusOnUnknownPower) return std::nullopt;
    const Expr e1 = ctx_.Add({h, Expr::Integer(1)});
    const std::optional<Expr> r = linearRule(ctx_, g, ctx_.Div(m().Pow(g, e1), e1), x_);
    if (r && inferSign(ctx_, h) < 0) noteZero(g);
    return r;
  }

  // 1/u for a linear u: the logarithm of u, of −u or of √(u²) by u's sign.
  std::optional<Expr> reciprocalRule(Expr u) {
    const std::optional<Expr> a = linearRule1(ctx_, u, x_);
    if (!a) return std::nullopt;
    const int s = inferSign(ctx_, u);
    Expr ln;
    if (s > 0) {
      ln = m().LogE(u);
    } else if (s < 0) {
      ln = m().LogE(m().Minus(u));
    } else {
      ln = m().LogE(m().Sqrt(m().Pow(u, Expr::Integer(2))));
    }
    noteZero(u, *a);
    return ctx_.Div(ln, *a);
  }

  // g^h for a base independent of x and an exponent linear in x.
  std::optional<Expr> expRule(Expr g, Expr h) {
    if (isE(g)) {
      if (auto r = linearRule(ctx_, h, m().Pow(g, h), x_)) return r;
    }
    return linearRule(ctx_, h, ctx_.Div(m().Pow(g, h), m().LogE(g)), x_);
  }

  // Records the zero −u(0)/a of a linear u with slope a.
  void noteZero(Expr u, Expr a) {
    if (!singular_) return;
    const Substituted at0 = subst(ctx_, u, x_, Expr::Integer(0), 0);
    if (!at0.Exact) return;
    singular_->push_back(ctx_.Div(m().Minus(at0.Result), a));
  }
  void noteZero(Expr u) {
    if (const auto a = linearRule1(ctx_, u, x_)) noteZero(u, *a);
  }

  // Through the run, so that a cancelled run stops at its next step.
  Memory& m() { return ctx_.Mem(); }

  MemoryContext& ctx_;
  const std::int32_t x_;
  const Expr X_;
  singularPoints* const singular_;
};

}  // namespace

std::optional<Expr> linearRule1(MemoryContext& ctx, Expr u, std::int32_t x) {
  std::vector<Expr> coefficients;
  for (const Expr term : dispatchDenominator(ctx, u)) {
    const FactorSplit split = extractIndependent(ctx, term, x);
    if (split.Dependent.empty()) continue;
    const bool isX = split.Dependent.size() == 1 && split.Dependent[0].Type == ExprType::Symbol &&
                     split.Dependent[0].Value == x;
    if (!isX) return std::nullopt;
    coefficients.push_back(ctx.MulL(split.Independent));
  }
  // Without a term in x there is no slope to divide by.
  if (coefficients.empty()) return std::nullopt;
  return ctx.AddL(coefficients);
}

std::optional<Expr> linearRule(MemoryContext& ctx, Expr u, Expr F, std::int32_t x) {
  const std::optional<Expr> a = linearRule1(ctx, u, x);
  if (!a) return std::nullopt;
  return ctx.Div(F, *a);
}

std::optional<Expr> primitiveFunction(MemoryContext& ctx, Expr f, std::int32_t x,
                                      singularPoints* singular) {
  return primitives(ctx, x, singular).of(f);
}

std::optional<Expr> primitiveFunction2(MemoryContext& ctx, Expr re, Expr im, std::int32_t x,
                                       singularPoints* singular) {
  re = Simplify(ctx, re);
  im = Simplify(ctx, im);
  const std::optional<Expr> F = primitiveFunction(ctx, re, x, singular);
  if (!F) return std::nullopt;
  if (IsZero(im)) return F;
  const std::optional<Expr> G = primitiveFunction(ctx, im, x, singular);
  if (!G) return std::nullopt;
  return ctx->Complex(*F, *G);
}

}  // namespace ng
