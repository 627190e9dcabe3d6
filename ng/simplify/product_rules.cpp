// The rule pass of a product: every factor of the operands gathered, integer
// and fractional coefficients multiplied exactly, integer radicals of one
// index merged, like bases collected by adding their exponents, a few special
// pairs recognised (a value times its conjugate, several exponentials,
// several cos + i sin forms, x and -x), and numerators and denominators
// pulled into one quotient.

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "ng/simplify/coefficients.h"
#include "ng/simplify/expr_basis.h"
#include "ng/simplify/factor_lists.h"
#include "ng/simplify/lognum.h"
#include "ng/simplify/polynomial_bases.h"
#include "ng/simplify/power_combine.h"
#include "ng/simplify/product_rule.h"
#include "ng/simplify/settled_quotient.h"
#include "ng/simplify/simplify.h"
#include "ng/simplify/simplify_rules.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/coeff_split.h"
#include "ng/store/constant_exprs.h"
#include "ng/store/matchers.h"
#include "ng/store/structural_order.h"
#include "util/panic.h"

namespace ng {

namespace {

void overflowCheck(MemoryContext& ctx, bool overflow) {
  if (overflow) ctx.Error(ErrorType::IntegerOverflow);
}

// Simplify(rebuilt), unless rebuilt is the product the rule was given: a
// second pass over it could only bring it back to this rule.
Expr resimplify(MemoryContext& ctx, Expr given, Expr rebuilt) {
  if (Equal(ctx.Mem(), given, rebuilt)) return given;
  return Simplify(ctx, rebuilt);
}

// Whether the exponent vector of a quotient's factors would hand each of
// them back as it is, on its own side: no base occurs twice (nothing merges
// or cancels), no numerator exponent is negative, and each denominator
// exponent is a positive number (its negation, read back, is negative).
bool keepsEveryFactor(const Memory& m, const FewExprs& num, const FewExprs& den) {
  constexpr std::size_t kMaxFactors = 12;
  if (num.size() + den.size() > kMaxFactors) return false;
  if (mayHoldOnePolynomialTwice(m, SpanOf(num), SpanOf(den))) return false;
  std::array<Expr, kMaxFactors> bases;
  std::size_t n = 0;
  const auto distinct = [&](Expr b) {
    for (std::size_t i = 0; i < n; ++i) {
      if (Equal(m, bases[i], b)) return false;
    }
    bases[n++] = b;
    return true;
  };
  const auto positiveNumber = [&](Expr y) {
    if (y.Type == ExprType::Integer) return y.Value > 0;
    if (y.Type != ExprType::Div) return false;
    const auto [p, q] = m.Take2(y);
    return p.Type == ExprType::Integer && q.Type == ExprType::Integer && p.Value > 0 && q.Value > 0;
  };
  for (const Expr f : num) {
    const auto [y, b] = shiftPower(m, f);
    if (hasNegativeCoeff(m, y) || !distinct(b)) return false;
  }
  for (const Expr f : den) {
    const auto [y, b] = shiftPower(m, f);
    if (!positiveNumber(y) || !distinct(b)) return false;
  }
  return true;
}

// The factors of num / den over one exponent vector: like bases collected,
// negative exponents moved into the denominator.
void factorsOverBasis(MemoryContext& ctx, const FewExprs& num, const FewExprs& den, FewExprs& up,
                      FewExprs& down) {
  ExprBasis basis = NewExprBasis(ctx);
  ExprVector v = vectorizePower2(ctx, num, den, basis);
  mergePolynomialBases(ctx, v, basis);
  up.clear();
  down.clear();
  for (int i = 0; i < v.dim(); ++i) {
    const Expr b = basis.get(v.bases[i]);
    const Expr e = v.coefficients[i];
    const auto [negated, negative] = checkNegativeCoeff(ctx, e);
    if (negative) {
      down.push_back(unshiftPower(ctx.Mem(), negated, b));
    } else {
      up.push_back(unshiftPower(ctx.Mem(), e, b));
    }
  }
}

// The numerator and denominator factors over one quotient: integer factors
// into an exact fraction, like bases collected, negative exponents moved
// into the denominator. The integers leave num and den in place.
Expr quotientPath(MemoryContext& ctx, Expr x, FewExprs& num, FewExprs& den) {
  const auto isInteger = [](Expr f) { return f.Type == ExprType::Integer; };
  for (const Expr f : den) {
    // Unreachable once quotients are simplified (they reject a zero
    // denominator first); kept an engine failure, not a stop.
    if (isInteger(f) && f.Value == 0) ctx.Error1(ErrorType::DivisionByZero, x);
  }
  // The numerator's integers, then the denominator's; where that overflows,
  // the other way round: 3125 · 934059/15625 is 934059/5 only when 15625
  // cancels before 934059 multiplies.
  const auto coefficient = [&](bool numeratorFirst, bool* overflow) {
    Frac64 c = OneF();
    for (int side = 0; side < 2; ++side) {
      const bool numerator = (side == 0) == numeratorFirst;
      for (const Expr f : numerator ? num : den) {
        if (!isInteger(f)) continue;
        c = MulF(c, numerator ? IntF(f.Value) : ReduceF(1, f.Value), overflow);
      }
    }
    return c;
  };
  bool overflow = false;
  Frac64 coeff = coefficient(true, &overflow);
  if (overflow) {
    overflow = false;
    coeff = coefficient(false, &overflow);
  }
  overflowCheck(ctx, overflow);
  num.erase(std::remove_if(num.begin(), num.end(), isInteger), num.end());
  den.erase(std::remove_if(den.begin(), den.end(), isInteger), den.end());
  // Where every factor is kept, the lists are the result's own and no
  // basis is built for them.
  const bool kept = keepsEveryFactor(ctx.Mem(), num, den);
  FewExprs up, down;
  if (!kept || auditingShortcuts()) factorsOverBasis(ctx, num, den, up, down);
  if (kept && auditingShortcuts()) [[unlikely]] {
    const auto same = [&ctx](const FewExprs& given, const FewExprs& general) {
      return Equal(ctx.Mem(), ctx.Mul2L(kOne, SpanOf(given)), ctx.Mul2L(kOne, SpanOf(general)));
    };
    if (!same(num, up) || !same(den, down)) util::Panic("a quotient's kept factors differ");
  }
  const auto [p, q] = Unpack(coeff);
  const Expr numerator = coeffTimesFactors(ctx, Expr::Integer(p), SpanOf(kept ? num : up));
  const Expr denominator = coeffTimesFactors(ctx, Expr::Integer(q), SpanOf(kept ? den : down));
  return SimplifyQuotientOver(ctx, numerator, denominator);
}

// Whether a vector holds a base number, and where.
int positionOf(const ExprVector& v, int number) {
  for (int i = 0; i < v.dim(); ++i) {
    if (v.bases[i] == number) return i;
  }
  return -1;
}

bool anyNegativeExponent(MemoryContext& ctx, const ExprVector& v) {
  return hasNegativeCoeff(ctx, std::span<const Expr>(v.coefficients.data(), v.coefficients.size()));
}

// The entries of an exponent vector that form special products, by their
// positions.
struct SpecialFactors {
  std::vector<std::pair<int, int>> conj;  // (z, conj z)
  std::vector<int> exps;                  // e^a
  std::vector<int> cis;                   // cos + i sin forms
  std::vector<Expr> cisAngles;
  int cisNegative = 0, cisSwapped = 0;
  std::vector<std::pair<int, int>> plusMinus;  // (-x, x)
};

SpecialFactors findSpecialFactors(MemoryContext& ctx, const ExprVector& q, const ExprBasis& basis) {
  SpecialFactors s;
  // -x can only be a base when some base has a negative coefficient.
  bool anyNegated = false;
  for (int i = 0; i < q.dim() && !anyNegated; ++i) {
    anyNegated = shiftCoeff(ctx.Mem(), basis.get(q.bases[i])).first.Negative();
  }
  for (int i = 0; i < q.dim(); ++i) {
    const Expr b = basis.get(q.bases[i]);
    const Expr e = q.coefficients[i];
    if (b.Type == ExprType::Conj) {
      const auto [n, registered] = basis.lookup(ctx->Child(b, 0));
      const int j = registered ? positionOf(q, n) : -1;
      if (j >= 0) {
        s.conj.push_back({j, i});
        continue;
      }
    }
    if (IsOne(e) && b.Type == ExprType::Cexp) {
      s.exps.push_back(i);
      continue;
    }
    if (IsOne(e) && b.Type == ExprType::Add) {
      const CISMatch c = MatchCIS(ctx.Mem(), b);
      if (c.Ok) {
        s.cis.push_back(i);
        s.cisAngles.push_back(c.Angle);
        if (c.Sign < 0) ++s.cisNegative;
        if (c.Swap) ++s.cisSwapped;
        continue;
      }
    }
    if (anyNegated && e.Type == ExprType::Integer && shiftCoeff(ctx.Mem(), b).first.Is(1)) {
      const auto [n, registered] = basis.lookup(unshiftCoeff(ctx, Int32{-1}, b));
      const int j = registered ? positionOf(q, n) : -1;
      if (j >= 0) s.plusMinus.push_back({j, i});
    }
  }
  return s;
}

// The vector of (exponent, base) pairs over the rule's basis, exponents of
// equal bases summed and simplified, zeros dropped.
ExprVector pairVector(MemoryContext& ctx, const std::vector<std::pair<Expr, Expr>>& pairs,
                      ExprBasis& basis) {
  return vectorize(
      pairs, basis, [](const std::pair<Expr, Expr>& p) { return p; }, power_detail::isZeroExponent,
      [&ctx](std::span<const Expr> es) { return power_detail::sumOfExponents(ctx, es); });
}

// Replaces the special products among the entries of q, each entry used by
// one of them at most.
void replaceSpecialFactors(MemoryContext& ctx, ExprVector& q, ExprBasis& basis) {
  const SpecialFactors s = findSpecialFactors(ctx, q, basis);
  // Most products hold no special pair: nothing to build.
  if (s.conj.empty() && s.exps.size() < 2 && s.cis.size() < 2 && s.plusMinus.empty()) return;
  std::vector<char> marked(q.dim(), 0);
  std::vector<ExprVector> replacements;

  // z * conj z = |z|^2 when both have the same exponent.
  std::vector<std::pair<Expr, Expr>> conj;
  for (const auto& [j, i] : s.conj) {
    const Expr k = q.coefficients[j];
    if (NotEqual(ctx.Mem(), k, q.coefficients[i])) continue;
    const Expr z = basis.get(q.bases[j]);
    conj.push_back({Simplify(ctx, ctx.Mul({Expr::Integer(2), k})), Simplify(ctx, ctx->Abs(z))});
    marked[i] = marked[j] = 1;
  }
  replacements.push_back(pairVector(ctx, conj, basis));

  std::vector<std::pair<Expr, Expr>> exps;
  if (s.exps.size() >= 2) {
    std::vector<Expr> arguments;
    for (const int i : s.exps) {
      arguments.push_back(ctx->Child(basis.get(q.bases[i]), 0));
      marked[i] = 1;
    }
    exps.push_back({Expr::Integer(1), Simplify(ctx, ctx->Cexp(ctx.AddL(arguments)))});
  }
  replacements.push_back(pairVector(ctx, exps, basis));

  std::vector<std::pair<Expr, Expr>> cis;
  if (s.cis.size() >= 2) {
    for (const int i : s.cis) marked[i] = 1;
    cis.push_back({Expr::Integer(1), Simplify(ctx, ctx->CIS(ctx.AddL(s.cisAngles)))});
    cis.push_back({Expr::Integer(s.cisNegative), Expr::Integer(-1)});
    cis.push_back({Expr::Integer(s.cisSwapped), Expr::Symbol(kSymI)});
  }
  replacements.push_back(pairVector(ctx, cis, basis));

  // x^m (-x)^k = (-1)^m (-x)^(m+k), for entries no conjugate pair took.
  std::vector<std::pair<int, int>> accepted;
  int parity = 0;
  for (const auto& [j, i] : s.plusMinus) {
    if (marked[i] || marked[j]) continue;
    accepted.push_back({j, i});
    parity += q.coefficients[i].Value & 1;
    marked[i] = marked[j] = 1;
  }
  std::vector<std::pair<Expr, Expr>> plusMinus;
  if (!accepted.empty()) plusMinus.push_back({Expr::Integer(parity), Expr::Integer(-1)});
  for (const auto& [j, i] : accepted) {
    const Expr negated = basis.get(q.bases[j]);
    plusMinus.push_back({q.coefficients[j], negated});
    plusMinus.push_back({q.coefficients[i], negated});
  }
  replacements.push_back(pairVector(ctx, plusMinus, basis));

  bool any = false;
  for (const char m : marked) any = any || m;
  if (!any) return;
  ExprVector kept;
  for (int i = 0; i < q.dim(); ++i) {
    if (!marked[i]) kept.append(q.bases[i], q.coefficients[i]);
  }
  for (const ExprVector& r : replacements) kept = combinePower(ctx, kept, r);
  q = std::move(kept);
}

// The product path: the factors carry no denominator; f is worked on in
// place.
Expr productPath(MemoryContext& ctx, Expr x, FewExprs& f) {
  // A zero factor makes the product 0 before any coefficient can overflow.
  for (const Expr e : f) {
    if (IsZero(e)) return Expr::Integer(0);
  }
  Int32 c{1};
  while (true) {
    bool overflow = false;
    CoeffRests split = shiftAllCoeff(ctx.Mem(), SpanOf(f), &overflow);
    overflowCheck(ctx, overflow);
    if (split.C.V == 0) return Expr::Integer(0);
    c.V = Mul(c.V, split.C.V, &overflow);
    overflowCheck(ctx, overflow);
    f = std::move(split.Rests);

    // Radicals of one index merged, unless their product would overflow:
    // then they stay as they are.
    bool rootOverflow = false;
    RootGroups roots = shiftAllRootNum(ctx.Mem(), SpanOf(f), &rootOverflow);
    if (!rootOverflow && !roots.Groups.empty()) {
      f.assign(roots.Others.begin(), roots.Others.end());
      for (const auto& [index, product] : roots.Groups) {
        const Expr exponent = ctx.Div(Expr::Integer(1), Expr::Integer(index));
        const RootSplit r = rootNum(Int32{index}, product);
        if (!r.Ok) {
          f.push_back(ctx->Pow(Expr::Integer(product.V), exponent));
          continue;
        }
        c.V = Mul(c.V, r.Out.V, &overflow);
        if (r.In.V != 1) f.push_back(ctx->Pow(Expr::Integer(r.In.V), exponent));
      }
      overflowCheck(ctx, overflow);
    }

    ExprBasis basis = NewExprBasis(ctx);
    ExprVector q = vectorizePower(ctx, f, basis);
    mergePolynomialBases(ctx, q, basis);
    replaceSpecialFactors(ctx, q, basis);
    const Expr k = Expr::Integer(c.V);
    if (anyNegativeExponent(ctx, q)) {
      return resimplify(ctx, x, coeffTimesFactors(ctx, k, SpanOf(powersOf(ctx, q, basis))));
    }

    // Components whose powers simplify are replaced by their values. The
    // others keep the powers simplified to find that out, marked, so that
    // whatever takes this product apart need not simplify them again.
    ExprVector reduced, kept;
    FewExprs keptPowers;
    bool anyReducible = false;
    for (int i = 0; i < q.dim(); ++i) {
      const Expr b = basis.get(q.bases[i]);
      const auto [value, reducible] = powerComponentCheckReducible(ctx, q.coefficients[i], b);
      if (!reducible) {
        kept.append(q.bases[i], q.coefficients[i]);
        keptPowers.push_back(value.Simplified() ? value
                                                : unshiftPower(ctx.Mem(), q.coefficients[i], b));
        continue;
      }
      anyReducible = true;
      const CoeffFactorPair parts = factor3(ctx.Mem(), value);
      c.V = Mul(c.V, parts.C.V, &overflow);
      reduced = combinePower(ctx, reduced, vectorizePower2(ctx, parts.Num, parts.Den, basis));
    }
    overflowCheck(ctx, overflow);
    if (c.V == 0) return Expr::Integer(0);
    if (!anyReducible) return coeffTimesFactors(ctx, k, SpanOf(keptPowers));
    const ExprVector merged = combinePower(ctx, reduced, kept);
    if (anyNegativeExponent(ctx, merged)) {
      return resimplify(
          ctx, x, coeffTimesFactors(ctx, Expr::Integer(c.V), SpanOf(powersOf(ctx, merged, basis))));
    }
    f = powersOf(ctx, merged, basis);
  }
}

}  // namespace

namespace {

// An integer other than 0 and 1 times one quotient, the usual sign or scale
// of a fraction: the integer joins the numerator, whose product and the
// quotient rule then settle what the quotient path would (integers
// multiplied and reduced against the denominator's, bases over one
// quotient), without the factor lists. Only for an integer prime to the
// denominator's coefficient: the numerator's product is simplified on its
// own, and 625 (a + b)^4 / 390625 must not expand 625 (a + b)^4, whose
// coefficients may overflow, before 625 cancels.
std::optional<Expr> scaledQuotient(MemoryContext& ctx, Expr x) {
  if (x.Size != 2) return std::nullopt;
  const ExprList factors = ctx->List(x);
  const Expr c = factors[0], q = factors[1];
  if (c.Type != ExprType::Integer || q.Type != ExprType::Div || c.Value == 0 || c.Value == 1) {
    return std::nullopt;
  }
  const auto [n, d] = ctx->Take2(q);
  if (!Coprime(c.Value, shiftCoeff(ctx.Mem(), d).first.V)) return std::nullopt;
  // The integer times a sum whose terms are products over sums would be
  // expanded as one product, which the quotient path does not do.
  if (n.Type == ExprType::Add) {
    for (const Expr t : ctx->List(n)) {
      if (t.Type != ExprType::Mul) continue;
      for (const Expr f : ctx->List(t)) {
        if (f.Type == ExprType::Add ||
            (f.Type == ExprType::Pow && ctx->Take2(f)[0].Type == ExprType::Add)) {
          return std::nullopt;
        }
      }
    }
  }
  const Expr numerator[] = {c, n};
  return SimplifyQuotientOver(ctx, ctx.MulL(numerator), d);
}

// The general steps: the factors' numerators and denominators, over one
// quotient when any has a denominator.
Expr generalProductByFactors(MemoryContext& ctx, Expr x) {
  FewExprs num, den;
  num.reserve(x.Size);
  for (const Expr operand : ctx->List(x)) {
    const FactorPair f = factor2(ctx.Mem(), operand);
    for (const Expr e : f.Num) num.push_back(e);
    for (const Expr e : f.Den) den.push_back(e);
  }
  if (!den.empty()) return quotientPath(ctx, x, num, den);
  return productPath(ctx, x, num);
}

}  // namespace

Expr generalProduct(MemoryContext& ctx, Expr x) {
  if (const std::optional<Expr> scaled = scaledQuotient(ctx, x)) {
    if (!auditingShortcuts()) return *scaled;
    const Expr full = generalProductByFactors(ctx, x);
    if (!Equal(ctx.Mem(), *scaled, full)) util::Panic("a scaled quotient differs from its product");
    return full;
  }
  return generalProductByFactors(ctx, x);
}

namespace {

Expr productRule(MemoryContext& ctx, Expr x) {
  if (const std::optional<Expr> plain = plainProduct(ctx, x, true)) {
    if (auditingShortcuts()) [[unlikely]] {
      const Expr general = generalProduct(ctx, x);
      if (!Equal(ctx.Mem(), *plain, general)) util::Panic("the short way of a product differs");
      return general;
    }
    return *plain;
  }
  return generalProduct(ctx, x);
}

}  // namespace

void AddProductRules(SimplifyRules& rules) {
  rules.Set(ExprType::Mul, productRule);
}

}  // namespace ng
