// The rule pass of a quotient a/b: nested quotients flattened, division by
// zero reported, like bases of numerator and denominator cancelled, the
// integer coefficients reduced to lowest terms with a positive denominator,
// and the denominator rationalised: integer radicals, sums of two square
// roots, complex values and complex exponentials are moved out of it.
//
//   6x/(4y) -> 3x/(2y)    x/(-y) -> -x/y    1/2^(1/2) -> 2^(1/2)/2    1/i -> -i

#include <optional>
#include <vector>

#include "ng/simplify/coefficients.h"
#include "ng/simplify/expr_basis.h"
#include "ng/simplify/factor_lists.h"
#include "ng/simplify/few_exprs.h"
#include "ng/simplify/inspect.h"
#include "ng/simplify/polynomial_bases.h"
#include "ng/simplify/power_combine.h"
#include "ng/simplify/same_tree.h"
#include "ng/simplify/settled_quotient.h"
#include "ng/simplify/shape_matchers.h"
#include "ng/simplify/simplify.h"
#include "ng/simplify/simplify_rules.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/coeff_split.h"
#include "ng/store/frac64.h"
#include "ng/store/int32.h"
#include "ng/store/num_quotient.h"
#include "ng/store/structural_order.h"
#include "util/panic.h"

namespace ng {

namespace {

// The rule's own repetitions end after a few rounds on every canonical
// input; a quotient that keeps changing past this many is a runaway.
constexpr int kMaxRounds = 64;

Expr square(Memory& m, Expr x) {
  return m.Pow(x, Expr::Integer(2));
}

// 1 / f^e, with e known not to be negative, as a value without f in the
// denominator; none when f stays there.
std::optional<Expr> rationalised(MemoryContext& ctx, Expr f, Expr e) {
  Memory& m = ctx.Mem();
  // n^(p/q) = n^w n^(r/q): 1/n^(p/q) = n^((q-r)/q) / n^(w+1).
  if (f.Type == ExprType::Integer) {
    const MixedNumber mixed = unDivNum3(m, e);
    if (!mixed.Ok) return std::nullopt;
    const Expr up =
        m.Pow(f, ctx.Div(Expr::Integer(mixed.Q - mixed.Remainder), Expr::Integer(mixed.Q)));
    return ctx.Div(up, m.Pow(f, Expr::Integer(mixed.Whole + 1)));
  }
  // 1/(u + v) = (u - v)/(u^2 - v^2) for integers and integer square roots.
  if (const TermPair t = unAddNumSqrtPair(m, f); t.Ok) {
    const Expr difference = m.Sub(t.U, t.V);
    const Expr squares = m.Sub(square(m, t.U), square(m, t.V));
    return m.Pow(ctx.Div(difference, squares), e);
  }
  // 1/(re + i im) = (re - i im)/(re^2 + im^2).
  if (const RealImag z = separateRealImag(ctx, f); z.Ok && NotZero(z.Imag)) {
    const Expr conjugate = m.Complex(z.Real, m.Minus(z.Imag));
    const Expr squares[] = {square(m, z.Real), square(m, z.Imag)};
    return m.Pow(ctx.Div(conjugate, ctx.AddL(squares)), e);
  }
  if (f.Type == ExprType::Cexp) {
    return m.Cexp(m.Minus(ctx.Mul({e, m.Take1(f)})));
  }
  return std::nullopt;
}

// The numerator's and denominator's factors, like bases cancelled and the
// denominator rationalised until nothing more moves; p and q collect the
// integers that come out.
void cancelAndRationalise(MemoryContext& ctx, std::int32_t& p, std::int32_t& q,
                          FewExprs& num, FewExprs& den) {
  for (int round = 0;; ++round) {
    if (round == kMaxRounds) ctx.Error(ErrorType::RecursionTooDeep);
    ExprBasis basis = NewExprBasis(ctx);
    ExprVector v = vectorizePower2(ctx, num, den, basis);
    mergePolynomialBases(ctx, v, basis);
    FewExprs up, down;
    bool moved = false, overflow = false;
    for (int i = 0; i < v.dim(); ++i) {
      const Expr f = basis.get(v.bases[i]);
      const Expr e = v.coefficients[i];
      const auto [negated, negative] = checkNegativeCoeff(ctx, e);
      if (!negative) {
        up.push_back(unshiftPower(ctx.Mem(), e, f));
        continue;
      }
      const std::optional<Expr> r = rationalised(ctx, f, negated);
      if (!r) {
        down.push_back(unshiftPower(ctx.Mem(), negated, f));
        continue;
      }
      moved = true;
      const CoeffFactorPair2 w = factor4(ctx.Mem(), Simplify(ctx, *r));
      p = Mul(p, w.Cn.V, &overflow);
      q = Mul(q, w.Cd.V, &overflow);
      for (const Expr f : w.Num) up.push_back(f);
      for (const Expr f : w.Den) down.push_back(f);
    }
    if (overflow) ctx.Error(ErrorType::IntegerOverflow);
    num = std::move(up);
    den = std::move(down);
    if (!moved) return;
  }
}

// -x through its integer coefficient.
Expr negated(MemoryContext& ctx, Expr x) {
  const auto [c, r] = shiftCoeff(ctx.Mem(), x);
  return unshiftCoeff(ctx, Int32{-c.V}, r);
}

// Whether y, the exponent of a numerator factor, comes out of a round
// as it is: simplified, not zero and not one (the power would be rebuilt
// without it), and without a negative coefficient (the factor would move
// into the denominator). Subtracting the denominator's 0 from it gives it
// back unchanged (Sub(y, 0) is y).
bool keptNumeratorExponent(const Memory& m, Expr y, bool power) {
  if (y.Type == ExprType::Integer) return y.Value > 1 || (!power && y.Value == 1);
  return y.Simplified() && !hasNegativeCoeff(m, y);
}

bool isImaginaryUnit(Expr f) {
  return f.Type == ExprType::Symbol && f.Value == kSymI;
}

// Whether the term t of a denominator could count as i times a real: only
// a term with i among its numerator factors (those of factor2) can.
bool hasImaginaryUnitFactor(const Memory& m, Expr t) {
  if (t.Type == ExprType::Div) t = m.Take2(t)[0];
  if (t.Type != ExprType::Mul) return isImaginaryUnit(t);
  for (const Expr f : m.List(t)) {
    if (isImaginaryUnit(f)) return true;
  }
  return false;
}

// Whether f could be a sum of two integers or integer square roots: its
// two terms are integers, powers or products (an integer times a root).
bool mayBeRootPair(const Memory& m, Expr f) {
  if (f.Type != ExprType::Add || f.Size != 2) return false;
  const auto numberLike = [](Expr t) {
    return t.Type == ExprType::Integer || t.Type == ExprType::Pow || t.Type == ExprType::Mul;
  };
  const auto [u, v] = m.Take2(f);
  return numberLike(u) && numberLike(v);
}

// staysInDenominator for a base that is neither a leaf nor a product or
// quotient: out of line, as the rarer case.
[[gnu::noinline]] bool compoundStaysInDenominator(const Memory& m, Expr f) {
  if (!f.Simplified()) return false;
  if (mayBeRootPair(m, f) && unAddNumSqrtPair(m, f).Ok) return false;
  if (f.Type != ExprType::Add) return !hasImaginaryUnitFactor(m, f);
  for (const Expr t : m.List(f)) {
    if (hasImaginaryUnitFactor(m, t)) return false;
  }
  return true;
}

// Whether rationalised() gives none for a base f of the denominator: not
// an integer, not a sum of two integer square roots, no complex
// exponential, and no term with the factor i (a term without it is real or
// makes the split into real and imaginary parts fail; either way no
// imaginary part moves out). The terms are f's own, as the split reads
// them, when f is simplified. The leaf cases inline, as quotientSettled is.
[[gnu::always_inline]] inline bool staysInDenominator(const Memory& m, Expr f) {
  if (f.Type == ExprType::Integer || f.Type == ExprType::Cexp) return false;
  if (f.Type == ExprType::Mul || f.Type == ExprType::Div) return false;
  // A symbol, the commonest base, is its own one term.
  if (f.Type == ExprType::Symbol) return !isImaginaryUnit(f);
  if (f.IsLeaf()) return !hasImaginaryUnitFactor(m, f);
  return compoundStaysInDenominator(m, f);
}

// Whether x does not come after y in the run's order; kinds order first.
bool inOrder(MemoryContext& ctx, Expr x, Expr y) {
  if (x.Type != y.Type) return x.Type < y.Type;
  return ctx.Compare(x, y) <= 0;
}

// Whether the product of c and the factors rebuilds x: the constructor
// drops a coefficient 1 and sorts, so the factors must hold no 1 and be in
// the run's order after c.
bool rebuildsItself(MemoryContext& ctx, Expr x, std::int32_t c, const ExprItems& factors) {
  const int n = factors.size();
  const int count = n + (c != 1 ? 1 : 0);
  if (x.Type == ExprType::Mul ? count != x.Size : count > 1) return false;
  if (n == 0) return true;
  const Expr first = factors[0];
  if (IsOne(first)) return false;
  for (int i = 1; i < n; ++i) {
    const Expr f = factors[i];
    if (IsOne(f) || !inOrder(ctx, factors[i - 1], f)) return false;
  }
  // A leading coefficient sorts first, before any factor that is no integer.
  return c == 1 || first.Type != ExprType::Integer;
}

// Whether cancelAndRationalise and the rebuild of numerator and
// denominator would give a and b back, for the quotient of most rounds:
// coefficients in lowest terms over a positive denominator, no base twice
// among all factors (nothing cancels or merges), numerator exponents kept,
// positive integer exponents in the denominator and no denominator base
// that rationalising moves. Inlined into both callers: out of line, the
// round that every quotient passes pays for the call.
[[gnu::always_inline]] inline bool quotientSettled(MemoryContext& ctx, Expr a, Expr b,
                                                   const CoeffFactors& sa, const CoeffFactors& sb) {
  const Memory& m = ctx.Mem();
  if (sb.C.V <= 0 || Abs(GCD(sa.C.V, sb.C.V)) != 1) return false;
  FewExprs bases;
  for (const Expr f : sa.Factors) {
    const auto [y, base] = shiftPower(m, f);
    if (!keptNumeratorExponent(m, y, f.Type == ExprType::Pow)) return false;
    bases.push_back(base);
  }
  for (const Expr f : sb.Factors) {
    const auto [z, base] = shiftPower(m, f);
    if (z.Type != ExprType::Integer || z.Value < 1 || (z.Value == 1 && f.Type == ExprType::Pow)) {
      return false;
    }
    if (!staysInDenominator(m, base)) return false;
    bases.push_back(base);
  }
  for (std::size_t i = 1; i < bases.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (SameTreeQuick(ctx, bases[i], bases[j])) return false;
    }
  }
  if (mayHoldOnePolynomialTwice(m, sa.Factors, sb.Factors)) return false;
  // A side that is no product is an integer or its one factor, which the
  // product constructor gives back as it is.
  return (a.Type != ExprType::Mul || rebuildsItself(ctx, a, sa.C.V, sa.Factors)) &&
         (b.Type != ExprType::Mul || rebuildsItself(ctx, b, sb.C.V, sb.Factors));
}

// The rounds of the rule from a/b on; with the shortcut, a round that would
// only rebuild a and b as they are is skipped.
Expr quotientRounds(MemoryContext& ctx, Expr a, Expr b, Expr given, bool shortcut) {
  for (int round = 0;; ++round) {
    if (round == kMaxRounds) ctx.Error(ErrorType::RecursionTooDeep);
    if (a.Type == ExprType::Div) {
      const auto [c, d] = ctx->Take2(a);
      return Simplify(ctx, ctx.Div(c, ctx.Mul({d, b})));
    }
    if (b.Type == ExprType::Div) {
      const auto [c, d] = ctx->Take2(b);
      return Simplify(ctx, ctx.Div(ctx.Mul({d, a}), c));
    }
    if (IsZero(a)) {
      if (IsZero(b)) ctx.Error(ErrorType::ZeroOverZero);
      return Expr::Integer(0);
    }
    if (b.Type == ExprType::Integer) {
      if (b.Value == -1) return Simplify(ctx, ctx->Minus(a));
      if (b.Value == 0) ctx.Error1(ErrorType::DivisionByZero, given);
      if (b.Value == 1) return a;
    }

    const bool integers = a.Type == ExprType::Integer && b.Type == ExprType::Integer;
    // A fraction of integers has no factors: it is settled when it is in
    // lowest terms over a positive denominator, as quotientSettled finds.
    if (shortcut && integers && b.Value > 0 && Abs(GCD(a.Value, b.Value)) == 1) {
      const Expr settled = ctx.Div(a.WithFlags(kFlagSimplified), b.WithFlags(kFlagSimplified));
      if (auditingShortcuts()) [[unlikely]] {
        const Expr full = quotientRounds(ctx, a, b, given, false);
        if (!Equal(ctx.Mem(), settled, full)) {
          util::Panic("a settled fraction differs from its rounds");
        }
        return full;
      }
      return settled;
    }
    const CoeffFactors sa = shiftCoeffL(ctx.Mem(), a), sb = shiftCoeffL(ctx.Mem(), b);
    // Most quotients are settled already: the round would rebuild both
    // sides as they are and give a/b.
    if (shortcut && quotientSettled(ctx, a, b, sa, sb)) {
      // In the first round a and b are the given quotient's own operands,
      // simplified: it is kept rather than built again, but for a fraction
      // of integers, which the context keeps one node of.
      const Expr settled = round == 0 && !integers
                               ? given
                               : ctx.Div(a.WithFlags(kFlagSimplified), b.WithFlags(kFlagSimplified));
      if (auditingShortcuts()) [[unlikely]] {
        const Expr full = quotientRounds(ctx, a, b, given, false);
        if (!Equal(ctx.Mem(), settled, full)) {
          util::Panic("a settled quotient differs from its rounds");
        }
        return full;
      }
      return settled;
    }
    std::int32_t p = sa.C.V, q = sb.C.V;
    // The factor lists on the stack: every quotient passes here.
    FewExprs num, den;
    for (const Expr f : sa.Factors) num.push_back(f);
    for (const Expr f : sb.Factors) den.push_back(f);
    cancelAndRationalise(ctx, p, q, num, den);
    // Unreachable for canonical operands; an engine failure rather than a
    // stop if it ever were.
    if (q == 0) ctx.Error1(ErrorType::DivisionByZero, given);
    const auto [rp, rq] = Unpack(ReduceF(p, q));
    const Expr n = SimplifyRebuilt(ctx, coeffTimesFactors(ctx, Expr::Integer(rp), SpanOf(num)), a);
    const Expr d = SimplifyRebuilt(ctx, coeffTimesFactors(ctx, Expr::Integer(rq), SpanOf(den)), b);
    if (Equal(ctx.Mem(), n, a) && Equal(ctx.Mem(), d, b)) {
      if (shiftCoeff(ctx.Mem(), d).first.Negative()) {
        return ctx.Div(negated(ctx, n), negated(ctx, d));
      }
      return ctx.Div(n, d);
    }
    a = n;
    b = d;
  }
}

Expr quotientRule(MemoryContext& ctx, Expr given) {
  const auto [a, b] = ctx->Take2(given);
  return quotientRounds(ctx, a, b, given, true);
}

}  // namespace

// The early exits of the first round all move something, so only a quotient
// that passes them reaches quotientSettled, which returns the given node in
// that round.
bool quotientKeptAsIs(MemoryContext& ctx, Expr a, Expr b) {
  if (a.Type == ExprType::Div || b.Type == ExprType::Div || IsZero(a)) return false;
  if (b.Type == ExprType::Integer && (b.Value >= -1 && b.Value <= 1)) return false;
  if (a.Type == ExprType::Integer && b.Type == ExprType::Integer) return false;
  return quotientSettled(ctx, a, b, shiftCoeffL(ctx.Mem(), a), shiftCoeffL(ctx.Mem(), b));
}

// The quotient n/d of simplified sides, marked as its own simplification when
// the quotient rule keeps it (settling leaves any quotient alone while
// products are not expanded); otherwise as built. An integer side is its own
// simplification, marked as the quotient's simplification would mark it; the
// levels they would have nested still count.
Expr settledQuotient(MemoryContext& ctx, Expr n, Expr d) {
  const auto marked = [](Expr e) {
    return e.Type == ExprType::Integer ? e.WithFlags(kFlagSimplified) : e;
  };
  n = marked(n);
  d = marked(d);
  const Expr q = ctx.Div(n, d);
  if (q.Type != ExprType::Div || !n.Simplified() || !d.Simplified() ||
      ctx.opt().ExpandPolicy != 0 || simplifyNesting() + 2 > kMaxSimplifyDepth) {
    return q;
  }
  const auto [a, b] = ctx->Take2(q);
  if (!a.Simplified() || !b.Simplified() || !quotientKeptAsIs(ctx, a, b)) return q;
  noteNesting(1);
  if (auditingShortcuts()) [[unlikely]] {
    const Expr full = Simplify(ctx, q);
    if (!Equal(ctx.Mem(), q, full)) util::Panic("a settled quotient of powers differs");
    return full;
  }
  return q.WithFlags(kFlagSimplified);
}

void AddQuotientRules(SimplifyRules& rules) {
  rules.Set(ExprType::Div, quotientRule);
}

Expr SimplifyQuotientOver(MemoryContext& ctx, Expr n, Expr d) {
  if (!d.Simplified() || ctx.opt().ExpandPolicy != 0) return Simplify(ctx, ctx.Div(n, d));
  const Expr quotient = Simplify(ctx, settledQuotient(ctx, SimplifyAsOperand(ctx, n), d));
  if (auditingShortcuts()) [[unlikely]] {
    const Expr full = Simplify(ctx, ctx.Div(n, d));
    if (!Equal(ctx.Mem(), quotient, full))
      util::Panic("a quotient over a simplified denominator differs");
    return full;
  }
  return quotient;
}

}  // namespace ng
