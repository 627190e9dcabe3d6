#include "ng/display/display.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "ng/run/error.h"
#include "ng/simplify/coefficients.h"
#include "ng/simplify/expand.h"
#include "ng/simplify/expansion_plan.h"
#include "ng/simplify/expr_basis.h"
#include "ng/simplify/power_split.h"
#include "ng/simplify/simplify.h"
#include "ng/simplify/undone_distribution.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/coeff_split.h"
#include "ng/store/expr_items.h"
#include "ng/store/int32.h"
#include "ng/store/operand_buffer.h"
#include "ng/store/structural_order.h"
#include "ng/store/vector_space.h"
#include "util/panic.h"

namespace ng {

namespace {

// The base numbers of the factors read as (exponent, base). A base met twice
// keeps its first exponent: only which bases occur matters here.
ExprVector powerBases(const Memory& m, ExprItems factors, ExprBasis& basis) {
  return vectorize(
      factors, basis, [&m](Expr f) { return shiftPower(m, f); }, nullptr,
      [](std::span<const Expr> exponents) { return exponents[0]; });
}

// The factors of x: its operands when it is a product, else x alone.
ExprItems factorsOf(const Memory& m, Expr x) {
  if (x.Type == ExprType::Mul) return m.List(x);
  return ExprItems::One(x);
}

// Whether x is a symbol or an integer.
bool isAtom(Expr x) {
  return x.Type == ExprType::Symbol || x.Type == ExprType::Integer;
}

// A factor that brings nothing a sum over a common denominator could
// multiply out or merge otherwise: a symbol, an integer, a node that is no
// sum, product, quotient or power (a function of anything), or an integer
// power of such a factor.
bool plainFactor(const Memory& m, Expr f) {
  switch (f.Type) {
    case ExprType::Add:
    case ExprType::Mul:
    case ExprType::Div:
      return false;
    case ExprType::Pow: {
      const auto [b, y] = m.Take2(f);
      return y.Type == ExprType::Integer && b.Type != ExprType::Pow && plainFactor(m, b);
    }
    default:
      return true;
  }
}

// Whether a denominator factor is a sum, or an integer power of one, whose
// terms have plain factors only: no radical for a quotient rule to
// rationalise, no product of sums.
bool plainSumFactor(const Memory& m, Expr f) {
  if (f.Type == ExprType::Pow) {
    const auto [b, y] = m.Take2(f);
    if (y.Type != ExprType::Integer) return false;
    f = b;
  }
  if (f.Type != ExprType::Add) return false;
  for (const Expr t : m.List(f)) {
    for (const Expr g : factorsOf(m, t)) {
      if (!plainFactor(m, g)) return false;
    }
  }
  return true;
}

// Whether a term's factor is another power of a symbol or of a function
// node (e^u, x^(1/2)) whose base no denominator factor has: divided by the
// denominator, it stays as it is.
bool apartPower(const Memory& m, Expr f, std::span<const Expr> denominatorBases) {
  if (f.Type != ExprType::Pow) return false;
  const Expr b = m.Take2(f)[0];
  switch (b.Type) {
    case ExprType::Integer:
    case ExprType::Add:
    case ExprType::Mul:
    case ExprType::Div:
    case ExprType::Pow:
      return false;
    case ExprType::Symbol:
      if (b.Value == kSymI) return false;
      break;
    default:
      break;
  }
  for (const Expr c : denominatorBases) {
    if (Equal(m, b, c)) return false;
  }
  return true;
}

// Whether the terms of a numerator over the denominator d add up to the
// quotient again whatever they are shown as, told from their factors: so
// they do when every factor of d is plain or a plain sum, and every factor
// of the terms plain or a power apart from d. The terms' denominators then
// have d as their common multiple and their numerators multiplied by its
// cofactors are the terms (a simplified numerator sum has neither a common
// factor nor a common divisor), with nothing to multiply out, merge or
// rationalise. A sum factor of a term may still be multiplied out, or
// cancelled against one of d: such terms are plain only if each keeps its
// sums over d (sumsKept).
enum class Split { kUnknown, kPlain, kPlainIfSumsKept };

Split plainSplit(const Memory& m, std::span<const Expr> terms, Expr d) {
  std::vector<Expr> bases;
  for (const Expr f : factorsOf(m, d)) {
    if (!plainFactor(m, f) && !plainSumFactor(m, f)) return Split::kUnknown;
    bases.push_back(f.Type == ExprType::Pow ? m.Take2(f)[0] : f);
  }
  Split out = Split::kPlain;
  for (const Expr t : terms) {
    for (const Expr f : factorsOf(m, t)) {
      if (plainFactor(m, f) || apartPower(m, f, bases)) continue;
      if (!isPlannedSumFactor(m, f)) return Split::kUnknown;
      out = Split::kPlainIfSumsKept;
    }
  }
  return out;
}

// The integer exponent of the sum s among the factors of x; 0 when x has
// no such factor.
std::int64_t sumExponent(const Memory& m, Expr x, Expr s) {
  for (const Expr f : factorsOf(m, x)) {
    if (Equal(m, f, s)) return 1;
    if (f.Type != ExprType::Pow) continue;
    const auto [b, y] = m.Take2(f);
    if (y.Type == ExprType::Integer && Equal(m, b, s)) return y.Value;
  }
  return 0;
}

// Whether the quotient u/w is shown split over the terms of u, as
// splitQuotient splits it: u a product over one sum, some of whose terms
// share a base or a divisor with w.
bool splitsWhenShown(MemoryContext& ctx, Expr u, Expr w) {
  if (u.Type != ExprType::Mul || SumFactorCount(ctx.Mem(), u) != 1) return false;
  Expr distributed = u;
  distribute(ctx, distributed);
  if (distributed.Type != ExprType::Add) return false;
  const std::vector<Expr> pieces = ctx->List(distributed).ToVector();
  return displayDivL(ctx, pieces, w).second;
}

// Whether each term with a sum factor, simplified over d, is a quotient
// whose numerator is a product (over one sum at most, where the policy
// expands) and whose sums are the term's over d's, each to the difference
// of its exponents, and which is not shown split: the sums were cancelled
// as whole bases and nothing was multiplied out.
bool sumsKept(MemoryContext& ctx, std::span<const Expr> terms, Expr d) {
  const Memory& m = ctx.Mem();
  const auto sumBase = [&m](Expr f) { return f.Type == ExprType::Pow ? m.Take2(f)[0] : f; };
  for (const Expr t : terms) {
    bool anySum = false;
    for (const Expr f : factorsOf(m, t)) anySum = anySum || isPlannedSumFactor(m, f);
    if (!anySum) continue;
    const Expr q = Simplify(ctx, ctx.Div(t, d));
    if (q.Type != ExprType::Div) return false;
    const auto [u, w] = ctx->Take2(q);
    if (u.Type == ExprType::Add || splitsWhenShown(ctx, u, w)) return false;
    // A product over several sums may be multiplied out as a term of the
    // sum the shown terms make again, unless the policy never expands.
    if (ctx.opt().ExpandPolicy != 0 && u.Type == ExprType::Mul && SumFactorCount(m, u) > 1) {
      return false;
    }
    const auto kept = [&](Expr f) {
      if (!isPlannedSumFactor(m, f)) return true;
      const Expr b = sumBase(f);
      return sumExponent(m, u, b) - sumExponent(m, w, b) ==
             sumExponent(m, t, b) - sumExponent(m, d, b);
    };
    for (const Expr f : factorsOf(m, t)) {
      if (!kept(f)) return false;
    }
    for (const Expr f : factorsOf(m, d)) {
      if (!kept(f)) return false;
    }
  }
  return true;
}

// Whether the radicals that a merge built hold only symbols and at most one
// integer on each side: then they come apart into the radicals they were
// made of (the merged factors stood one per base). Two integer radicals of
// one index stand side by side only where their product overflows.
bool atomRadicalsOnly(const Memory& m, Expr merged) {
  const auto atomsOnly = [&m](Expr x) {
    int integers = 0;
    for (const Expr f : factorsOf(m, x)) {
      if (!isAtom(f) || (f.Type == ExprType::Integer && ++integers > 1)) return false;
    }
    return true;
  };
  const auto check = [&](Expr side) {
    for (const Expr f : factorsOf(m, side)) {
      if (f.Type != ExprType::Pow) continue;
      const Expr b = m.Take2(f)[0];
      if (b.Type == ExprType::Div) {
        const auto [u, w] = m.Take2(b);
        if (!atomsOnly(u) || !atomsOnly(w)) return false;
      } else if (b.Type == ExprType::Mul && !atomsOnly(b)) {
        return false;
      }
    }
    return true;
  };
  if (merged.Type != ExprType::Div) return check(merged);
  const auto [n, d] = m.Take2(merged);
  return check(n) && check(d);
}

// Whether the one absolute value that a merge built holds only symbols
// and integers and the run does not merge powers without their domain
// test: then it comes apart again into the absolute values it was made of.
bool atomAbsOnly(const MemoryContext& ctx, Expr merged) {
  if (ctx.opt().AlwaysMergePower) return false;
  const Memory& m = ctx.Mem();
  const auto check = [&](Expr side) {
    for (const Expr f : factorsOf(m, side)) {
      if (f.Type != ExprType::Abs) continue;
      Expr inner = m.Take1(f);
      if (inner.Type == ExprType::Div) {
        const auto [u, w] = m.Take2(inner);
        for (const Expr g : factorsOf(m, u)) {
          if (!isAtom(g)) return false;
        }
        inner = w;
      }
      for (const Expr g : factorsOf(m, inner)) {
        if (!isAtom(g)) return false;
      }
    }
    return true;
  };
  if (merged.Type != ExprType::Div) return check(merged);
  const auto [n, d] = m.Take2(merged);
  return check(n) && check(d);
}

// Whether y, a display step's rewrite of a node whose simplified form is o,
// simplifies to what o simplifies to: what the user who evaluates the
// shown result again meets. A rewrite that fails to simplify does not; an
// o that fails to simplify (a form the simplifier never gave) keeps the
// rewrite.
bool simplifiesAlike(MemoryContext& ctx, Expr y, Expr o) {
  Expr want;
  try {
    want = Simplify(ctx, o);
  } catch (const Error&) {
    return true;
  }
  try {
    return Equal(ctx.Mem(), Simplify(ctx, y), want);
  } catch (const Error&) {
    return false;
  }
}

// The split of the quotient x over its numerator's terms, when the policy
// splits it and the terms add up to it again; none otherwise.
std::optional<Expr> splitQuotient(MemoryContext& ctx, Expr x, Expr original) {
  const auto [n, d] = ctx->Take2(x);
  Expr distributed = n;
  distribute(ctx, distributed);
  if (distributed.Type != ExprType::Add) return std::nullopt;
  const std::vector<Expr> terms = ctx->List(distributed).ToVector();
  const auto [split, ok] = displayDivL(ctx, terms, d);
  if (!ok) return std::nullopt;
  const Expr sum = ctx.AddL(split);
  const Split plain = plainSplit(ctx.Mem(), terms, d);
  if (plain == Split::kPlain) return sum;
  if (plain == Split::kPlainIfSumsKept && sumsKept(ctx, terms, d)) return sum;
  if (!simplifiesAlike(ctx, sum, original)) return std::nullopt;
  return sum;
}

// mergeAbsRadicals of x, each merge kept only where the merged form
// simplifies as the original o does.
Expr mergedWhereAlike(MemoryContext& ctx, Expr x, Expr original) {
  Expr r = mergeRadicals(ctx, x);
  if (r != x && !atomRadicalsOnly(ctx.Mem(), r) && !simplifiesAlike(ctx, r, original)) r = x;
  Expr a = mergeAbs(ctx, r);
  if (a != r && !atomAbsOnly(ctx, a) && !simplifiesAlike(ctx, a, original)) a = r;
  return a;
}

// Whether a term of a sum factor of the product x is a product with a sum
// among its factors: negated, such a term may be multiplied out where it
// was not.
bool negatesNestedSums(const Memory& m, Expr x) {
  for (const Expr f : factorsOf(m, x)) {
    if (f.Type != ExprType::Add) continue;
    for (const Expr t : m.List(f)) {
      for (const Expr g : factorsOf(m, t)) {
        const Expr b = g.Type == ExprType::Pow ? m.Take2(g)[0] : g;
        if (b.Type == ExprType::Add) return true;
      }
    }
  }
  return false;
}

// distributeMinus of x, kept only where it simplifies as the original o
// does.
Expr minusWhereAlike(MemoryContext& ctx, Expr x, Expr original) {
  const Expr y = distributeMinus(ctx, x);
  if (y != x && negatesNestedSums(ctx.Mem(), y) && !simplifiesAlike(ctx, y, original)) return x;
  return y;
}

// display of x, whose operands are rewritten already, for the node that
// was `original` before they were.
Expr displayStep(MemoryContext& ctx, Expr x, Expr original, Expr p) {
  if (x.Type == ExprType::Div) {
    if (const std::optional<Expr> split = splitQuotient(ctx, x, original)) return *split;
    return separateDivCoeff(ctx, mergedWhereAlike(ctx, x, original));
  }
  if (x.Type == ExprType::Mul) {
    if (p.Type == ExprType::Div) return minusWhereAlike(ctx, x, original);
    return minusWhereAlike(ctx, mergedWhereAlike(ctx, x, original), original);
  }
  return x;
}

}  // namespace

Expr Display(MemoryContext& ctx, Expr x) {
  return displayR(ctx, x, Expr::Integer(0));
}

Expr displayR(MemoryContext& ctx, Expr x, Expr p) {
  const Expr original = x;
  const int n = OperandCount(x);
  if (n > 0) {
    if (n > Memory::kMaxOperands) util::Panic("invalid argument");
    OperandBuffer<8> operands(n);
    bool changed = false;
    for (int i = 0; i < n; ++i) {
      const Expr o = ctx->At(x.Value + i);
      operands[i] = displayR(ctx, o, x);
      changed = changed || operands[i] != o;
    }
    if (changed) x = Expr{x.Type, 0, x.Size, ctx->NewAll(operands.Span())};
  }
  return displayStep(ctx, x, original, p);
}

Expr display(MemoryContext& ctx, Expr x, Expr p) {
  return displayStep(ctx, x, x, p);
}

std::pair<std::vector<Expr>, bool> displayDivL(MemoryContext& ctx, std::span<const Expr> terms,
                                               Expr d) {
  const std::int32_t policy = ctx.opt().DenominatorPolicy;
  if (policy == 0) return {{}, false};
  const Memory& m = ctx.Mem();
  const CoeffFactors den = shiftCoeffL(m, d);
  bool split = false;
  if (policy == 2) {
    for (const Expr t : terms) {
      const std::int32_t g = GCD(shiftCoeffL(m, t).C.V, den.C.V);
      if (g != 1 && g != -1) {
        split = true;
        break;
      }
    }
  }
  if (!split) {
    if (den.Factors.empty()) return {{}, false};
    ExprBasis basis = NewExprBasis(ctx);
    const ExprVector dv = powerBases(m, den.Factors, basis);
    for (const Expr t : terms) {
      const std::array<ExprVector, 2> pair{powerBases(m, shiftCoeffL(m, t).Factors, basis), dv};
      if (!getCommonBases(std::span<const ExprVector>(pair)).Empty()) {
        split = true;
        break;
      }
    }
    if (!split) return {{}, false};
  }
  // A term that is split again contributes its terms: the shown sum is
  // flat, as the sum it simplifies back into.
  std::vector<Expr> out;
  out.reserve(terms.size());
  for (const Expr t : terms) {
    const Expr shown = displayR(ctx, Simplify(ctx, ctx.Div(t, d)), Expr::Integer(0));
    if (shown.Type == ExprType::Add) {
      for (const Expr u : ctx->List(shown)) out.push_back(u);
    } else {
      out.push_back(shown);
    }
  }
  return {std::move(out), true};
}

Expr displayDiv(MemoryContext& ctx, Expr x) {
  return separateDivCoeff(ctx, mergeAbsRadicals(ctx, x));
}

Expr displayMul(MemoryContext& ctx, Expr x, Expr p) {
  if (p.Type == ExprType::Div) return distributeMinus(ctx, x);
  return distributeMinus(ctx, mergeAbsRadicals(ctx, x));
}

Expr separateDivCoeff(MemoryContext& ctx, Expr x) {
  if (x.Type != ExprType::Div) return x;
  const auto [n, d] = ctx->Take2(x);
  if (d.Type == ExprType::Integer) {
    const CoeffFactors num = shiftCoeffL(ctx.Mem(), n);
    std::int32_t c = num.C.V;
    std::vector<Expr> factors;
    factors.reserve(num.Factors.size() + 2);
    if (c < 0) {
      factors.push_back(Expr::Integer(-1));
      c = -c;
    }
    factors.push_back(ctx.Div(Expr::Integer(c), d));
    factors.insert(factors.end(), num.Factors.begin(), num.Factors.end());
    return ctx.MulL(factors);
  }
  const auto [c, r] = shiftCoeff(ctx.Mem(), n);
  if (c.V >= 0) return x;
  const Expr q = ctx.Div(unshiftCoeff(ctx, Int32{-c.V}, r), d);
  return ctx->Minus(q);
}

Expr distributeMinus(MemoryContext& ctx, Expr x) {
  if (x.Type != ExprType::Mul) return x;
  const std::vector<Expr> factors = ctx->List(x).ToVector();
  int sum = -1;
  for (int i = 0; i < static_cast<int>(factors.size()); ++i) {
    if (factors[i].Type != ExprType::Add) continue;
    if (sum >= 0) return x;  // a second sum factor
    sum = i;
  }
  if (sum < 0) return x;
  const Expr first = sum == 0 ? factors[1] : factors[0];
  if (first.Type != ExprType::Integer || first.Value >= 0) return x;
  const Expr s = factors[sum];
  const std::vector<Expr> terms = ctx->List(s).ToVector();
  bool negative = false;
  for (const Expr t : terms) negative = negative || shiftCoeff(ctx.Mem(), t).first.V < 1;
  if (!negative) return x;
  std::vector<Expr> negated;
  negated.reserve(terms.size());
  for (const Expr t : terms) {
    const auto [c, r] = shiftCoeff(ctx.Mem(), t);
    negated.push_back(unshiftCoeff(ctx, Int32{-c.V}, r));
  }
  std::vector<Expr> rest;
  rest.reserve(factors.size());
  bool skippedFirst = false;
  for (int i = 0; i < static_cast<int>(factors.size()); ++i) {
    if (i == sum) continue;
    if (!skippedFirst) {
      skippedFirst = true;
      continue;
    }
    rest.push_back(factors[i]);
  }
  rest.push_back(ctx.AddL(negated));
  if (first.Value != -1) rest.push_back(Expr::Integer(-first.Value));
  return ctx.MulL(rest);
}

}  // namespace ng
