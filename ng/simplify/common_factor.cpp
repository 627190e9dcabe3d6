#include "ng/simplify/common_factor.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include <boost/container/small_vector.hpp>

#include "ng/simplify/coefficients.h"
#include "ng/simplify/expand.h"
#include "ng/simplify/expansion_plan.h"
#include "ng/simplify/expr_basis.h"
#include "ng/simplify/power_split.h"
#include "ng/simplify/same_tree.h"
#include "ng/simplify/simplify.h"
#include "ng/simplify/simplify_rules.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/coeff_split.h"
#include "ng/store/frac64.h"
#include "ng/store/num_quotient.h"
#include "ng/store/structural_order.h"
#include "ng/store/vector_space.h"
#include "util/panic.h"

namespace ng {

namespace {

// An exponent as fraction coefficients over the rests of its additive terms.
using ExponentVector = vector<Frac64>;

// Lists of the usual few terms and factors, kept on the stack.
template <class T>
using Few = boost::container::small_vector<T, 8>;

constexpr Expr kMarker = Expr::Symbol(kSymMarker);

ExprItems factorsOf(const Memory& m, Expr rest) {
  if (rest.Type == ExprType::Mul) return m.List(rest);
  return ExprItems::One(rest);
}

// (exponent, base) of a factor: e^u counts as the marker to the power u.
std::pair<Expr, Expr> splitFactor(const Memory& m, Expr f) {
  if (f.Type == ExprType::Cexp) return {m.Take1(f), kMarker};
  if (f.Type == ExprType::Pow) {
    const auto [b, u] = m.Take2(f);
    return {u, b};
  }
  return {Expr::Integer(1), f};
}

ExponentVector exponentVector(MemoryContext& ctx, Expr u, ExprBasis& rests) {
  auto split = [&ctx](Expr t) { return shiftFracCoeff(ctx.Mem(), t); };
  // A number is its own only term: no distribution to run.
  if (u.Type == ExprType::Integer || isDivNum(ctx.Mem(), u)) {
    const Expr one[] = {u};
    return vectorize(std::span<const Expr>(one), rests, split);
  }
  FewExprs terms;
  dispatchDenominatorInto(ctx, u, terms);
  return vectorize(terms, rests, split);
}

Expr exponentOf(MemoryContext& ctx, const ExponentVector& v, const ExprBasis& rests) {
  // devectorize's terms, on the stack.
  vs_detail::assertDistinct(v.numbers());
  Few<Expr> terms;
  terms.reserve(v.bases.size());
  for (int i = 0; i < v.dim(); ++i) {
    if (IsZeroF(v.coefficients[i])) continue;
    terms.push_back(unshiftFracCoeff(ctx, v.coefficients[i], rests.get(v.bases[i])));
  }
  return Simplify(ctx, ctx.AddL(std::span<const Expr>(terms.data(), terms.size())));
}

// The factor base^u (e^u for the marker), not simplified.
Expr powerOf(MemoryContext& ctx, Expr u, Expr base) {
  if (base == kMarker) return ctx->Cexp(u);
  return unshiftPower(ctx.Mem(), u, base);
}

// The factor base^v.
Expr factorOf(MemoryContext& ctx, const ExponentVector& v, Expr base, const ExprBasis& rests) {
  return powerOf(ctx, exponentOf(ctx, v, rests), base);
}

// The base of a factor as splitFactor reads it.
Expr baseOf(const Memory& m, Expr f) {
  if (f.Type == ExprType::Cexp) return kMarker;
  if (f.Type == ExprType::Pow) return m.Take2(f)[0];
  return f;
}

// The bases of the first term's factors that are bases of a factor of every
// other term too, in the first term's order.
Few<Expr> basesInEveryTerm(MemoryContext& ctx, std::span<const Expr> rests) {
  const Memory& m = ctx.Mem();
  Few<Expr> candidates;
  for (const Expr f : factorsOf(m, rests[0])) candidates.push_back(baseOf(m, f));
  for (std::size_t k = 1; k < rests.size() && !candidates.empty(); ++k) {
    const ExprItems factors = factorsOf(m, rests[k]);
    const auto present = [&](Expr base) {
      for (const Expr f : factors) {
        if (SameTreeQuick(ctx, baseOf(m, f), base)) return true;
      }
      return false;
    };
    std::size_t kept = 0;
    for (const Expr base : candidates) {
      if (present(base)) candidates[kept++] = base;
    }
    candidates.resize(kept);
  }
  return candidates;
}

// basesInEveryTerm, none where one term is a number: its rest 1 is a base
// of no other rest. Checked in the shortcut audit.
Few<Expr> sharedBases(MemoryContext& ctx, std::span<const Expr> rests) {
  const auto numbers =
      std::count_if(rests.begin(), rests.end(), [](Expr r) { return r.Type == ExprType::Integer; });
  if (numbers != 1) return basesInEveryTerm(ctx, rests);
  if (auditingShortcuts()) [[unlikely]] {
    if (!basesInEveryTerm(ctx, rests).empty()) util::Panic("a number term shares a base");
  }
  return {};
}

// The position of the factor of base b in a rest; a rest holds each base once.
int factorWithBase(MemoryContext& ctx, std::span<const Expr> factors, Expr b) {
  int at = -1;
  for (int i = 0; i < static_cast<int>(factors.size()); ++i) {
    if (!SameTreeQuick(ctx, baseOf(ctx.Mem(), factors[i]), b)) continue;
    util::Assert(at < 0, "");
    at = i;
  }
  return at;
}

// The terms being factored: coefficient and rest of each, and the rebuilt
// factors of the rests that lost a common part.
struct Terms {
  Few<Int32> C;
  Few<Expr> Rests;
  // Per term: the rest's factors as they will be multiplied again (the
  // integer 1 for a factor taken out completely).
  Few<Few<Expr>> Factors;
  // Per term: whether a factor's exponent became an integer (x^(x + 1) or
  // x^(4/3) over x^x or x^(1/3) is x), so that the factor may now combine
  // with another one as the product rule combines x and (-x)^(1/2).
  Few<bool> Combinable;

  std::span<const Expr> RestList() const { return {Rests.data(), Rests.size()}; }
  std::span<const Expr> FactorList(int k) const { return {Factors[k].data(), Factors[k].size()}; }

  int Size() const { return static_cast<int>(C.size()); }
  void Negate() {
    for (Int32& c : C) c.V = -c.V;
  }
  // The term whose rest comes first in the run's order.
  int Smallest(MemoryContext& ctx) const {
    int k = 0;
    for (int j = 1; j < Size(); ++j) {
      if (ctx.Compare(Rests[j], Rests[k]) < 0) k = j;
    }
    return k;
  }
  Expr Sum(MemoryContext& ctx) const {
    Few<Expr> out;
    out.reserve(C.size());
    for (int k = 0; k < Size(); ++k) out.push_back(unshiftCoeff(ctx, C[k], Rests[k]));
    return ctx.AddL(std::span<const Expr>(out.data(), out.size()));
  }
};

// takeOutBase when every exponent of b is an integer: each exponent vector
// is its integer times the rest 1, so the shared part is the least integer
// and what stays of a term's exponent is the difference, built as the
// general steps build it.
std::optional<Expr> takeOutIntegerPowers(MemoryContext& ctx, Terms& t, Expr b, ExprBasis& rests,
                                         const Few<int>& at, const Few<Expr>& exponents) {
  const int one = rests.getNumber(Expr::Integer(1));
  Frac64 least{Int32{kMaxInt32}, Int32{1}};
  for (const Expr u : exponents) least = MinF(least, IntF(u.Value));
  bool overflow = false;
  for (int k = 0; k < t.Size(); ++k) {
    const Frac64 left = SubF(IntF(exponents[k].Value), least, &overflow);
    if (overflow) ctx.Error(ErrorType::IntegerOverflow);
    if (IsZeroF(left)) {
      t.Factors[k][at[k]] = Expr::Integer(1);
      continue;
    }
    ExponentVector v;
    v.append(one, left);
    t.Factors[k][at[k]] = factorOf(ctx, v, b, rests);
  }
  ExponentVector shared;
  shared.append(one, least);
  return factorOf(ctx, shared, b, rests);
}

bool sameExponents(MemoryContext& ctx, const Few<Expr>& exponents) {
  for (std::size_t k = 1; k < exponents.size(); ++k) {
    if (!ctx.SameTree(exponents[k], exponents[0])) return false;
  }
  return true;
}

// takeOutBase when every term has b to the same power u (e^(x^2) in each):
// the exponent vectors are all u's, so u is shared whole and nothing is left
// of b in any term, unless u is a negative multiple of one rest, which the
// general steps refuse.
std::optional<Expr> takeOutWholePower(MemoryContext& ctx, Terms& t, Expr b, ExprBasis& rests,
                                      const Few<int>& at, Expr u) {
  const ExponentVector shared = exponentVector(ctx, u, rests);
  if (shared.dim() == 0) return std::nullopt;
  if (shared.dim() == 1 && SgnF(shared.coefficients[0]) < 0) return std::nullopt;
  for (int k = 0; k < t.Size(); ++k) t.Factors[k][at[k]] = Expr::Integer(1);
  return factorOf(ctx, shared, b, rests);
}

// takeOutBase in general: the exponents as vectors over their rests.
std::optional<Expr> takeOutVaryingPowers(MemoryContext& ctx, Terms& t, Expr b, ExprBasis& rests,
                                         const Few<int>& at, const Few<Expr>& exponents) {
  const int n = t.Size();
  Few<ExponentVector> e(n);
  for (int k = 0; k < n; ++k) e[k] = exponentVector(ctx, exponents[k], rests);
  // The rests that every exponent holds (each vector holds a rest once),
  // ascending, with the least coefficient of each.
  Few<int> common(e[0].bases.begin(), e[0].bases.end());
  std::sort(common.begin(), common.end());
  ExponentVector shared;
  for (const int r : common) {
    Frac64 least{Int32{kMaxInt32}, Int32{1}};
    bool everywhere = true;
    for (int k = 0; k < n && everywhere; ++k) {
      const auto& numbers = e[k].bases;
      const auto it = std::find(numbers.begin(), numbers.end(), r);
      everywhere = it != numbers.end();
      if (everywhere) least = MinF(least, e[k].coefficients[it - numbers.begin()]);
    }
    if (everywhere) shared.append(r, least);
  }
  if (shared.dim() == 0) return std::nullopt;
  // A negative power of b (e^(-3) of e and e^(u - 3)) would not stay in a
  // product: the power rules move it into a denominator.
  if (shared.dim() == 1 && SgnF(shared.coefficients[0]) < 0) return std::nullopt;

  bool overflow = false;
  auto sub = [&overflow](Frac64 x, Frac64 y) { return SubF(x, y, &overflow); };
  Few<ExponentVector> left(n);
  for (int k = 0; k < n; ++k) {
    left[k] = combine(e[k], shared, ZeroF(), IsZeroF, sub);
    if (overflow) ctx.Error(ErrorType::IntegerOverflow);
    // Nor may what is left: e^(1 - x) without e is e^(-x). Either way the
    // result would not be its own simplification, so b stays in the terms.
    if (left[k].dim() == 1 && SgnF(left[k].coefficients[0]) < 0) return std::nullopt;
  }
  // The same for an exponent of several rests that simplifies to a negative
  // one: e^(1 - 2x - 2y) without e is e^(-2 (x + y)).
  Few<Expr> parts(n);
  for (int k = 0; k < n; ++k) {
    if (left[k].dim() == 0) {
      parts[k] = Expr::Integer(1);
      continue;
    }
    const Expr u = exponentOf(ctx, left[k], rests);
    if (left[k].dim() > 1 && hasNegativeCoeff(ctx.Mem(), u)) return std::nullopt;
    parts[k] = powerOf(ctx, u, b);
  }
  const int one = rests.getNumber(Expr::Integer(1));
  for (int k = 0; k < n; ++k) {
    t.Factors[k][at[k]] = parts[k];
    const auto integer = [one](const ExponentVector& v) {
      return v.dim() == 1 && v.bases[0] == one && v.coefficients[0].Den.V == 1;
    };
    if (integer(left[k]) && !integer(e[k])) t.Combinable[k] = true;
  }
  return factorOf(ctx, shared, b, rests);
}

// takeOutWholePower, checked in the shortcut audit against the general steps
// on a copy of the terms.
std::optional<Expr> takeOutSamePower(MemoryContext& ctx, Terms& t, Expr b, ExprBasis& rests,
                                     const Few<int>& at, const Few<Expr>& exponents) {
  if (!auditingShortcuts()) [[likely]]
    return takeOutWholePower(ctx, t, b, rests, at, exponents[0]);
  Terms general = t;
  const std::optional<Expr> full = takeOutVaryingPowers(ctx, general, b, rests, at, exponents);
  const std::optional<Expr> whole = takeOutWholePower(ctx, t, b, rests, at, exponents[0]);
  const Memory& m = ctx.Mem();
  bool same = full.has_value() == whole.has_value() && (!full || Equal(m, *full, *whole));
  for (int k = 0; k < t.Size() && same; ++k) {
    same = Equal(m, t.Factors[k][at[k]], general.Factors[k][at[k]]);
  }
  if (!same) util::Panic("a whole common power differs from its general extraction");
  return whole;
}

// Takes base b out of every term with the exponent part all terms share;
// the common factor, or none when the exponents share nothing.
std::optional<Expr> takeOutBase(MemoryContext& ctx, Terms& t, Expr b, ExprBasis& rests) {
  const int n = t.Size();
  Few<int> at(n);
  Few<Expr> exponents(n);
  bool integers = true;
  for (int k = 0; k < n; ++k) {
    at[k] = factorWithBase(ctx, t.FactorList(k), b);
    exponents[k] = splitFactor(ctx.Mem(), t.Factors[k][at[k]]).first;
    integers = integers && exponents[k].Type == ExprType::Integer;
  }
  if (integers) return takeOutIntegerPowers(ctx, t, b, rests, at, exponents);
  if (sameExponents(ctx, exponents)) return takeOutSamePower(ctx, t, b, rests, at, exponents);
  return takeOutVaryingPowers(ctx, t, b, rests, at, exponents);
}

}  // namespace

namespace {

// Whether the terms have nothing in common to take out, seen from their
// coefficients alone: coprime, so that no integer comes out, while one term
// is a number, whose rest 1 shares a base with no other rest. No sign comes
// out either when the coefficients have one sign, or when the number is
// positive: its rest, an integer, comes first in the order, so the sign rule
// reads its coefficient. The usual sum with a constant term is settled so.
bool nothingInCommon(const Memory& m, ExprItems terms) {
  Int32 g{0};
  bool first = true, nonNegative = true, nonPositive = true;
  int numbers = 0;
  bool positiveNumber = false;
  for (const Expr x : terms) {
    const auto [c, r] = shiftCoeff(m, x);
    g = first ? c : Int32{GCD(g.V, c.V)};
    first = false;
    nonNegative = nonNegative && c.V >= 0;
    nonPositive = nonPositive && c.V <= 0;
    if (r.Type == ExprType::Integer) {
      ++numbers;
      positiveNumber = c.V > 0;
    }
  }
  if (numbers != 1) return false;
  // With both signs, the sign rule undoes the sign that the divisor may have.
  if (!nonNegative && !nonPositive) return positiveNumber && Abs(g.V) == 1;
  return g.V == 1;
}

CommonFactors takeOutCommonFactors(MemoryContext& ctx, ExprItems terms);

}  // namespace

CommonFactors antidistribute(MemoryContext& ctx, ExprItems terms) {
  if (terms.size() < 2) return {};
  if (!nothingInCommon(ctx.Mem(), terms)) return takeOutCommonFactors(ctx, terms);
  if (auditingShortcuts()) [[unlikely]] {
    if (takeOutCommonFactors(ctx, terms).Ok) util::Panic("terms without a common factor had one");
  }
  return {};
}

namespace {

// The rest sum of f simplified again: its terms were rebuilt with new bases
// (x^(2/3) and x of -(-x), y^2 of (y^2)^(3/2)), so two may be like terms
// now, or all may share a base. What the rest has in common joins the
// common factors, a base taken out before in one power with its new part.
void takeOutMore(MemoryContext& ctx, CommonFactors& f) {
  if (f.Rest.Type != ExprType::Add) return;
  const Expr r = Simplify(ctx, f.Rest);
  if (r.Type == ExprType::Add || r.Type == ExprType::Integer) {
    f.Rest = r;
    return;
  }
  // Over a common denominator, the product of the parts is a quotient.
  if (r.Type == ExprType::Div) {
    f.Rest = r;
    f.Settle = true;
    return;
  }
  Expr sum = Expr::Integer(1);
  for (const Expr g : factorsOf(ctx.Mem(), r)) {
    if (g.Type != ExprType::Add) continue;
    // Two sums would be multiplied out as one product again.
    if (sum.Type == ExprType::Add) return;
    sum = g;
  }
  bool overflow = false;
  for (const Expr c : factorsOf(ctx.Mem(), r)) {
    if (c.Type == ExprType::Add) continue;
    if (c.Type == ExprType::Integer) {
      f.G.V = Mul(f.G.V, c.Value, &overflow);
      continue;
    }
    const auto same = std::find_if(f.Common.begin(), f.Common.end(), [&](Expr d) {
      return ctx.SameTree(baseOf(ctx.Mem(), d), baseOf(ctx.Mem(), c));
    });
    if (same == f.Common.end()) {
      f.Common.push_back(c);
    } else {
      const Expr pair[] = {*same, c};
      *same = Simplify(ctx, ctx.MulL(pair));
    }
  }
  if (overflow) ctx.Error(ErrorType::IntegerOverflow);
  f.Rest = sum;
}

// antidistribute in general.
CommonFactors takeOutCommonFactors(MemoryContext& ctx, ExprItems terms) {
  const int n = terms.size();
  Terms t;
  t.C.reserve(n);
  t.Rests.reserve(n);
  for (const Expr x : terms) {
    const auto [c, r] = shiftCoeff(ctx.Mem(), x);
    t.C.push_back(c);
    t.Rests.push_back(r);
  }

  // The integer factor; its sign as the smallest rest's coefficient asks
  // when the coefficients have both signs. The fold starts from 0, whose
  // divisor with c is c itself.
  Int32 g{0};
  bool nonNegative = true, nonPositive = true;
  for (const Int32 c : t.C) {
    g.V = GCD(g.V, c.V);
    nonNegative = nonNegative && c.V >= 0;
    nonPositive = nonPositive && c.V <= 0;
  }
  // A zero coefficient has no place in a canonical sum.
  if (g.V == 0) return {};
  if (g.V != 1) {
    for (Int32& c : t.C) c.V = g.V == -1 ? -c.V : c.V / g.V;
  }
  const bool signRule = !nonNegative && !nonPositive;
  auto applySignRule = [&] {
    if (!t.C[t.Smallest(ctx)].Negative()) return;
    g.V = -g.V;
    t.Negate();
  };
  if (signRule) applySignRule();

  CommonFactors out;
  const Few<Expr> bases = sharedBases(ctx, t.RestList());
  if (!bases.empty()) {
    t.Factors.reserve(n);
    t.Combinable.assign(n, false);
    for (const Expr r : t.Rests) {
      Few<Expr>& factors = t.Factors.emplace_back();
      for (const Expr f : factorsOf(ctx.Mem(), r)) factors.push_back(f);
    }
    ExprBasis rests = NewExprBasis(ctx);
    for (const Expr b : bases) {
      if (const std::optional<Expr> f = takeOutBase(ctx, t, b, rests)) out.Common.push_back(*f);
    }
  }
  if (out.Common.empty() && g.V == 1) return {};
  // Whether a rest was rebuilt with factors of new bases (-x gives x), which
  // the rests may share, and whether one of them is no product of its own.
  bool reshaped = false, unsettled = false;
  if (!out.Common.empty()) {
    for (int k = 0; k < n; ++k) {
      // A rest is free of integers, unless what was left of a factor is one
      // or a product led by one (-x of a base -x): its factors join the
      // rest's own. What is left of a power of a product, a power, a
      // quotient or an integer is a power the power rules may take apart or
      // rewrite ((-x)^2 is x^2, (y^2)^(1/3) is y^(2/3), 3^(7/18) is
      // 2187^(1/18)): it is simplified first.
      const auto rewritten = [&](Expr f) {
        if (f.Type != ExprType::Pow || f.Simplified()) return false;
        const ExprType b = ctx->Take2(f)[0].Type;
        return b == ExprType::Mul || b == ExprType::Pow || b == ExprType::Div ||
               b == ExprType::Integer;
      };
      const std::span<const Expr> left = t.FactorList(k);
      bool rebuilt = t.Combinable[k];
      Expr rest;
      if (std::none_of(left.begin(), left.end(), [&](Expr f) {
            return f.Type == ExprType::Mul || rewritten(f);
          })) {
        rest = ctx.MulL(left);
      } else {
        Few<Expr> flat;
        for (Expr f : left) {
          if (rewritten(f)) {
            const Expr simplified = Simplify(ctx, f);
            rebuilt = rebuilt || !ctx.SameTree(simplified, f);
            f = simplified;
          }
          if (f.Type != ExprType::Mul) {
            flat.push_back(f);
            continue;
          }
          rebuilt = true;
          for (const Expr g : ctx->List(f)) flat.push_back(g);
        }
        rest = ctx.MulL(std::span<const Expr>(flat.data(), flat.size()));
      }
      if (rebuilt && rest.Type == ExprType::Mul) {
        // The new factors may share a base with the others (y and y^(1/2)),
        // or combine with them. A rest that multiplies out into a sum stays
        // a product: the sum of the rests holds no sum.
        const Expr combined = Simplify(ctx, rest);
        if (combined.Type != ExprType::Add) {
          rest = combined;
        } else {
          unsettled = true;
        }
      }
      reshaped = reshaped || rebuilt;
      const auto [c, r] = shiftCoeff(ctx.Mem(), rest);
      bool overflow = false;
      t.C[k].V = Mul(t.C[k].V, c.V, &overflow);
      if (overflow) ctx.Error(ErrorType::IntegerOverflow);
      t.Rests[k] = r;
    }
    // The smallest rest may now belong to another term, and what was left
    // of a factor may have brought a sign of its own (-x of (-x)^(3/2) over
    // (-x)^(1/2)): the signs are settled again from the new coefficients.
    bool negative = false, positive = false;
    for (const Int32 c : t.C) {
      negative = negative || c.V < 0;
      positive = positive || c.V > 0;
    }
    if (negative && positive) {
      applySignRule();
    } else if (negative) {
      g.V = -g.V;
      t.Negate();
    }
  }
  out.G = g;
  out.Rest = t.Sum(ctx);
  out.Ok = true;
  if (reshaped && !unsettled) takeOutMore(ctx, out);
  return out;
}

Expr factoredProduct(MemoryContext& ctx, const CommonFactors& f) {
  FewExprs product;
  product.reserve(f.Common.size() + 2);
  if (f.G.V != 1) product.push_back(Expr::Integer(f.G.V));
  for (const Expr c : f.Common) product.push_back(c);
  product.push_back(f.Rest);
  return ctx.MulL(SpanOf(product));
}

// Whether simplifying the factored form again would change it. The rest's
// terms lost factors, so a term may now be a product over one sum, which the
// sum rule distributes; and where the policy expands, the product of sum
// factors is judged as one product, not term by term as the sum was.
bool factoredFormMovesOn(MemoryContext& ctx, const CommonFactors& f) {
  if (f.Settle) return true;
  const Memory& m = ctx.Mem();
  const bool expands = ctx.opt().ExpandPolicy != 0;
  if (expands) {
    for (const Expr c : f.Common) {
      if (isPlannedSumFactor(m, c)) return true;
    }
  }
  if (f.Rest.Type != ExprType::Add) return false;
  for (const Expr t : m.List(f.Rest)) {
    if (t.Type == ExprType::Add) return true;
    if (t.Type != ExprType::Mul) {
      if (expands && isPlannedSumFactor(m, t)) return true;
      continue;
    }
    int sums = 0;
    for (const Expr factor : m.List(t)) {
      if (factor.Type == ExprType::Add) ++sums;
      if (expands && isPlannedSumFactor(m, factor)) return true;
    }
    if (sums == 1) return true;
  }
  return false;
}

}  // namespace

Expr antidistribute(MemoryContext& ctx, Expr x) {
  if (x.Type != ExprType::Add) return x;
  const CommonFactors f = antidistribute(ctx, ctx->List(x));
  if (!f.Ok) return x;
  // The rests may have cancelled.
  if (f.Rest.Type == ExprType::Integer && f.Rest.Value == 0) return f.Rest;
  const Expr product = factoredProduct(ctx, f);
  return factoredFormMovesOn(ctx, f) ? Simplify(ctx, product) : product;
}

void AddCommonFactorRule(SimplifyRules& rules) {
  rules.SetFactorOut([](MemoryContext& ctx, Expr x) { return antidistribute(ctx, x); });
}

}  // namespace ng
