// Primitives by the rules of ng/calculus/integral.h.

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

#include "ng/calculus/integral.h"
#include "ng/simplify/expand.h"
#include "ng/simplify/inspect.h"
#include "ng/simplify/simplify.h"
#include "ng/simplify/substitution.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/num_quotient.h"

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
      return overLinearFactors(f);
    }
    if (!dependent(ctx_, d, x_)) {
      if (const auto G = of(n)) return ctx_.Div(*G, d);
    }
    return overTerms(f);
  }

  // The simplifier brings a sum over one denominator, (t^3 + 1)/t for
  // t^2 + 1/t: integrated term by term, as the sum would be. The terms
  // without a primitive of their own are taken together once more, summed
  // over the denominator again: (e^t + t e^t)/(1 + t) is e^t.
  std::optional<Expr> overTerms(Expr f) {
    const std::vector<Expr> terms = dispatchDenominator(ctx_, f);
    if (terms.size() < 2) return overLinearFactors(f);
    std::vector<Expr> found, rest;
    for (const Expr t : terms) {
      if (const std::optional<Expr> p = of(t)) {
        found.push_back(*p);
      } else {
        rest.push_back(t);
      }
    }
    if (!rest.empty()) {
      std::optional<Expr> p;
      if (rest.size() >= 2 && rest.size() < terms.size()) p = of(ctx_.AddL(rest));
      if (!p) return overLinearFactors(f);
      found.push_back(*p);
    }
    return ctx_.AddL(found);
  }

  // A polynomial in x: its coefficients, the lowest power first; none for an
  // expression that is not one.
  using poly = std::vector<Expr>;
  static constexpr std::int32_t kMaxPolyPower = 16;

  poly times(const poly& a, const poly& b) {
    poly c(a.size() + b.size() - 1, Expr::Integer(0));
    for (std::size_t i = 0; i < a.size(); ++i) {
      for (std::size_t j = 0; j < b.size(); ++j) {
        c[i + j] = ctx_.Add({c[i + j], ctx_.Mul({a[i], b[j]})});
      }
    }
    return c;
  }

  std::optional<poly> polynomial(Expr e) {
    if (!dependent(ctx_, e, x_)) return poly{e};
    if (isX(e)) return poly{Expr::Integer(0), Expr::Integer(1)};
    switch (e.Type) {
      case ExprType::Pow: {
        const auto [b, k] = m().Take2(e);
        if (k.Type != ExprType::Integer || k.Value < 1 || k.Value > kMaxPolyPower) break;
        const std::optional<poly> base = polynomial(b);
        if (!base) break;
        poly r{Expr::Integer(1)};
        for (std::int32_t i = 0; i < k.Value; ++i) r = times(r, *base);
        return r;
      }
      case ExprType::Mul:
      case ExprType::Add: {
        poly r{Expr::Integer(e.Type == ExprType::Mul ? 1 : 0)};
        for (const Expr o : m().List(e)) {
          const std::optional<poly> p = polynomial(o);
          if (!p) return std::nullopt;
          if (e.Type == ExprType::Mul) {
            r = times(r, *p);
          } else {
            r.resize(std::max(r.size(), p->size()), Expr::Integer(0));
            for (std::size_t i = 0; i < p->size(); ++i) r[i] = ctx_.Add({r[i], (*p)[i]});
          }
        }
        return r;
      }
      default:
        break;
    }
    return std::nullopt;
  }

  // The coefficients simplified, trailing zeros dropped.
  void simplify(poly& p) {
    for (Expr& c : p) c = Simplify(ctx_, c);
    while (p.size() > 1 && IsZero(p.back())) p.pop_back();
  }

  Expr value(const poly& p, Expr v) {
    Expr r = Expr::Integer(0);
    for (std::size_t j = p.size(); j-- > 0;) r = ctx_.Add({p[j], ctx_.Mul({v, r})});
    return Simplify(ctx_, r);
  }

  bool isX(Expr g) const { return g.Type == ExprType::Symbol && g.Value == x_; }

  // The distinct roots of d when it has as many as its degree, all found: a
  // linear d's root; for a higher degree, rational coefficients and rational
  // roots p/q (p dividing the lowest coefficient, q the highest, after
  // scaling to integers).
  std::optional<std::vector<Expr>> simpleRoots(const poly& d) {
    const std::size_t degree = d.size() - 1;
    if (degree == 1) return std::vector<Expr>{Simplify(ctx_, ctx_.Div(m().Minus(d[0]), d[1]))};
    std::int64_t lcm = 1;
    std::vector<std::pair<std::int64_t, std::int64_t>> q;
    for (const Expr c : d) {
      std::int64_t num = 0, den = 1;
      if (c.Type == ExprType::Integer) {
        num = c.Value;
      } else if (const NumQuotient f = unDivNum(m(), c); f.Ok) {
        num = f.P, den = f.Q;
      } else {
        return std::nullopt;
      }
      q.emplace_back(num, den);
      lcm = lcm / std::gcd(lcm, den) * den;
      if (lcm > (std::int64_t{1} << 30)) return std::nullopt;
    }
    std::vector<Expr> roots;
    std::size_t low = 0;
    while (q[low].first == 0) ++low;
    if (low > 1) return std::nullopt;  // x^2 divides d: a double root
    if (low == 1) roots.push_back(Expr::Integer(0));
    const std::int64_t c0 = q[low].first * (lcm / q[low].second);
    const std::int64_t cm = q.back().first * (lcm / q.back().second);
    const auto divisors = [](std::int64_t n) {
      std::vector<std::int64_t> out;
      n = n < 0 ? -n : n;
      for (std::int64_t k = 1; k * k <= n && out.size() < 64; ++k) {
        if (n % k == 0) {
          out.push_back(k);
          if (k != n / k) out.push_back(n / k);
        }
      }
      return out;
    };
    for (const std::int64_t a : divisors(c0)) {
      for (const std::int64_t b : divisors(cm)) {
        if (std::gcd(a, b) != 1 || a > kMaxRoot || b > kMaxRoot) continue;
        for (const int sign : {1, -1}) {
          const Expr r = ctx_.Div(Expr::Integer(static_cast<std::int32_t>(sign * a)),
                                  Expr::Integer(static_cast<std::int32_t>(b)));
          if (IsZero(value(d, r))) roots.push_back(Simplify(ctx_, r));
        }
      }
    }
    if (roots.size() != degree) return std::nullopt;
    return roots;
  }
  static constexpr std::int64_t kMaxRoot = 1 << 20;

  // n/d for polynomials n and d whose roots are simple and found, as the sum
  // it came from: the simplifier brings 1/(x - 1) + 3/(x + 1) over one
  // denominator. n = Q d + R; R/d is the sum of R(r)/d'(r) / (x - r) over the
  // roots r of d.
  std::optional<Expr> overLinearFactors(Expr f) {
    if (f.Type != ExprType::Div) return std::nullopt;
    const auto [n, d] = m().Take2(f);
    std::optional<poly> N = polynomial(n), D = polynomial(d);
    if (!N || !D) return std::nullopt;
    simplify(*N);
    simplify(*D);
    if (D->size() < 2) return std::nullopt;
    const std::optional<std::vector<Expr>> roots = simpleRoots(*D);
    if (!roots) return std::nullopt;
    const std::size_t degree = D->size() - 1;
    std::vector<Expr> terms;
    // Long division, from the highest power down.
    for (std::size_t j = N->size(); j-- > degree;) {
      const Expr q = Simplify(ctx_, ctx_.Div((*N)[j], D->back()));
      if (IsZero(q)) continue;
      terms.push_back(
          ctx_.Mul({q, m().Pow(X_, Expr::Integer(static_cast<std::int32_t>(j - degree)))}));
      for (std::size_t i = 0; i <= degree; ++i) {
        Expr& c = (*N)[j - degree + i];
        c = Simplify(ctx_, ctx_.Add({c, m().Minus(ctx_.Mul({q, (*D)[i]}))}));
      }
    }
    N->resize(std::min(N->size(), degree));
    poly slope;
    for (std::size_t j = 1; j < D->size(); ++j) {
      slope.push_back(ctx_.Mul({Expr::Integer(static_cast<std::int32_t>(j)), (*D)[j]}));
    }
    for (const Expr r : *roots) {
      const Expr A = Simplify(ctx_, ctx_.Div(value(*N, r), value(slope, r)));
      if (!IsZero(A)) terms.push_back(ctx_.Div(A, ctx_.Add({X_, m().Minus(r)})));
    }
    return sumOf(terms);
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
