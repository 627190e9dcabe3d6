// The rule pass of a power x^y: integer and imaginary-unit powers settled
// exactly, the undefined cases reported, negative exponents moved into a
// denominator, odd roots of negative numbers taken, powers of products and
// quotients split where the signs allow it, nested exponents merged where
// that is sound, integer radicals reduced, and powers of exponentials, of
// sine and cosine and of cos + i sin forms rewritten. The rules are tried in
// a fixed order; the first that applies gives the result.
//
// A power whose base is not known to be real and whose exponent is not
// known to be an integer (i^(1/2), z^(1/3) for a complex z) is left as it
// is: no rule below is sound for it.

#include <optional>
#include <vector>

#include "ng/analysis/sign_decision.h"
#include "ng/simplify/coeff_split.h"
#include "ng/simplify/coefficients.h"
#include "ng/simplify/expand.h"
#include "ng/simplify/factor_lists.h"
#include "ng/simplify/few_exprs.h"
#include "ng/simplify/lognum.h"
#include "ng/simplify/power_combine.h"
#include "ng/simplify/rule_ranges.h"
#include "ng/simplify/settled_quotient.h"
#include "ng/simplify/shape_matchers.h"
#include "ng/simplify/simplify.h"
#include "ng/simplify/simplify_rules.h"
#include "ng/store/constant_exprs.h"
#include "ng/store/frac64.h"
#include "ng/store/int32.h"
#include "ng/store/matchers.h"
#include "ng/store/num_quotient.h"
#include "ng/symbols/builtin_symbols.h"
#include "util/panic.h"

namespace ng {

namespace {

// The canonical fraction 1/q.
Expr reciprocal(MemoryContext& ctx, std::int32_t q) {
  return ctx.Div(Expr::Integer(1), Expr::Integer(q));
}

// x^n for integers, n >= 2; error 2 when the value leaves 32 bits.
Expr integerPower(MemoryContext& ctx, std::int32_t x, std::int32_t n) {
  bool overflow = false;
  const std::int32_t v = Pow(x, n, &overflow);
  if (overflow) ctx.Error(ErrorType::IntegerOverflow);
  return Expr::Integer(v);
}

// i^n by n mod 4.
Expr powerOfI(MemoryContext& ctx, std::int32_t n) {
  switch (((n % 4) + 4) % 4) {
    case 0:
      return Expr::Integer(1);
    case 1:
      return kI;
    case 2:
      return Expr::Integer(-1);
    default:
      return Simplify(ctx, ctx->Minus(kI));
  }
}

// x^(p/q) for x < 0 and odd q as -((-x)^(1/q)) to the p: odd roots of
// negative numbers are real. An even q, or an exponent that is no integer
// fraction, has no real value.
//
// Only an x with a negative coefficient is rewritten: for any other, -x is
// -1 times x, whose odd root splits into (-1)^(1/q) x^(1/q) and would come
// back here without end. Such a power goes on to the later rules, all of
// which hold for real odd roots.
std::optional<Expr> negativeBase(MemoryContext& ctx, Expr power, Expr x, Expr y) {
  const NumQuotient f = unDivNum(ctx.Mem(), y);
  if (!f.Ok) ctx.Error1(ErrorType::NonIntegerPowerOfNegative, power);
  if (Even(f.Q)) ctx.Error1(ErrorType::EvenRootOfNegative, power);
  const auto [positive, negative] = checkNegativeCoeff(ctx, x);
  if (!negative) return std::nullopt;
  const Expr root = ctx->Pow(positive, reciprocal(ctx, f.Q));
  return Simplify(ctx, ctx->Pow(ctx->Minus(root), Expr::Integer(f.P)));
}

// n^y = b^(g y) for n = b^g with g > 1 (a negative n only for odd g):
// 8^y = 2^(3y), 36^y = 6^(2y).
std::optional<Expr> perfectPowerBase(MemoryContext& ctx, std::int32_t n, Expr y) {
  const auto [sign, primes] = Factor(n);
  std::int32_t g = 0;
  for (const auto& [p, k] : primes) g = GCD(g, k.V);
  if (g <= 1 || (n < 0 && Even(g))) return std::nullopt;
  // b divides n: nothing overflows.
  std::int32_t b = sign;
  for (const auto& [p, k] : primes) b = Mul(b, Pow(p.V, k.V / g, nullptr), nullptr);
  return Simplify(ctx, ctx->Pow(Expr::Integer(b), ctx.Mul({Expr::Integer(g), y})));
}

bool isNumber(const Memory& m, Expr x) {
  return x.Type == ExprType::Integer || isDivNum(m, x);
}

// Whether x is a positive scalar as range inference finds it from its
// parts, without a walk of x: a product or quotient of positive factors, or
// a positive base to a real exponent. The parts are what the rules ask
// about next (the factors of a power of a product, the base of a power of a
// power), so their answers are kept for them.
bool positiveByParts(RuleRanges& ranges, const Memory& m, Expr x) {
  const auto positive = [&ranges](Expr e) {
    const Range r = ranges.Of(e);
    return r.Scalar() && r.Plus();
  };
  if (x.Type == ExprType::Pow) {
    const auto [b, a] = m.Take2(x);
    if (!positive(b)) return false;
    const Range ra = ranges.Of(a);
    return ra.Scalar() && ra.Real();
  }
  if (x.Type != ExprType::Mul && x.Type != ExprType::Div) return false;
  const FactorPair f = factor2(m, x);
  for (const Expr e : f.Num) {
    if (!positive(e)) return false;
  }
  for (const Expr e : f.Den) {
    if (!positive(e)) return false;
  }
  return true;
}

// positiveByParts, checked against the inference of the whole base when
// shortcuts are audited.
bool positiveBase(RuleRanges& ranges, const Memory& m, Expr x) {
  if (x.Type != ExprType::Pow && x.Type != ExprType::Mul && x.Type != ExprType::Div) return false;
  if (!positiveByParts(ranges, m, x)) return false;
  if (auditingShortcuts()) [[unlikely]] {
    if (!ranges.Real(x) || ranges.Negative(x)) util::Panic("a base positive by its parts is not");
  }
  return true;
}

// Whether b^(a y) has a value: a negative base has powers only to integers
// and odd fractions, so a y that is neither would fail where (b^a)^y has a
// value ((q^(1/3))^n for a negative q).
bool mergedHasValue(RuleRanges& ranges, const Memory& m, Expr b, Expr a, Expr y) {
  if (!ranges.Negative(b)) return true;
  return (isNumber(m, a) && isNumber(m, y)) || (ranges.IntegerValued(a) && ranges.IntegerValued(y));
}

// Whether (b^a)^y = b^(a y) for every value the parts may take.
bool mergeable(RuleRanges& ranges, const Memory& m, Expr b, Expr a, Expr y) {
  if (ranges.IntegerValued(y) || ranges.Positive(b)) return true;
  if (a.Type == ExprType::Integer && Odd(a.Value)) return true;
  const NumQuotient fa = unDivNum(m, a);
  if (fa.Ok && fa.P == 1) return true;
  const NumQuotient fy = unDivNum(m, y);
  if (!fy.Ok) return false;
  const std::int32_t q = fy.Q;
  if (Odd(q)) return true;
  // v / q an even integer, the division truncating.
  auto evenMultiple = [q](std::int32_t v) { return Mod(v, q) == 0 && Even(Div(v, q)); };
  if (a.Type == ExprType::Integer && evenMultiple(a.Value)) return true;
  const auto [n, r] = shiftCoeff(m, a);
  if (ranges.IntegerValued(r) && evenMultiple(n.V)) return true;
  return fa.Ok && evenMultiple(fa.P);
}

// The levels that simplifying the product of two numbers nests below its
// caller, counted as if the product were a quotient of integers with
// integer operands: the power, the product, the quotient and its operands.
constexpr int kNumberProductDepth = 4;

// The exact value of an integer or a quotient of integers.
Frac64 numberValue(const Memory& m, Expr x) {
  if (x.Type == ExprType::Integer) return IntF(x.Value);
  const NumQuotient f = unDivNum(m, x);
  return ReduceF(f.P, f.Q);
}

// The product a y of two numbers built as its simplification gives it, an
// integer or a reduced fraction over a positive denominator; none when it
// leaves 32 bits, where the product's own steps report the overflow.
std::optional<Expr> numberProduct(MemoryContext& ctx, Expr a, Expr y) {
  const Memory& m = ctx.Mem();
  bool overflow = false;
  const Frac64 product = MulF(numberValue(m, a), numberValue(m, y), &overflow);
  if (overflow) return std::nullopt;
  constexpr std::uint8_t kMark = kFlagSimplified;
  const auto [p, q] = Unpack(product);
  if (q == 1) return Expr::Integer(p).WithFlags(kMark);
  return ctx.Div(Expr::Integer(p).WithFlags(kMark), Expr::Integer(q).WithFlags(kMark))
      .WithFlags(kMark);
}

// b^(a y) for a simplified b: the power of a product of two numbers has it
// multiplied out first, which is what simplifying the product gives (the
// power alone is simplified after); the levels it would have nested still
// count.
Expr mergedPower(MemoryContext& ctx, Expr b, Expr a, Expr y) {
  const auto full = [&] { return Simplify(ctx, ctx->Pow(b, ctx.Mul({a, y}))); };
  const Memory& m = ctx.Mem();
  if (!isNumber(m, a) || !isNumber(m, y) ||
      simplifyNesting() + kNumberProductDepth > kMaxSimplifyDepth) {
    return full();
  }
  const std::optional<Expr> exponent = numberProduct(ctx, a, y);
  if (!exponent) return full();
  noteNesting(kNumberProductDepth - 1);
  // A marked symbol to the power 1 is the symbol, which settles as it is:
  // no node is built for it.
  const Expr merged = IsOne(*exponent) && b.Type == ExprType::Symbol && b.Simplified()
                          ? b
                          : Simplify(ctx, ctx->Pow(b, *exponent));
  if (auditingShortcuts()) [[unlikely]] {
    const Expr general = full();
    if (!Equal(m, merged, general)) util::Panic("a merged power of numbers differs");
    return general;
  }
  return merged;
}

// The levels that simplifying a symbol's power nests below its caller,
// counted as for a power with leaf operands.
constexpr int kSymbolPowerDepth = 2;

// x^y, marked as its own simplification for a simplified symbol x other
// than i and a simplified integer y of 2 or more: the power rule keeps such
// a power as it is, and with products left alone neither expansion nor the
// extraction of common factors touches it. Any other power is built
// unsimplified. The levels it would have nested still count.
Expr symbolPower(MemoryContext& ctx, Expr x, Expr y) {
  const Expr power = ctx->Pow(x, y);
  const bool settled = x.Type == ExprType::Symbol && x.Value != kSymI && x.Simplified() &&
                       y.Type == ExprType::Integer && y.Value >= 2 && y.Simplified() &&
                       ctx.opt().ExpandPolicy == 0 &&
                       simplifyNesting() + kSymbolPowerDepth <= kMaxSimplifyDepth;
  if (!settled) return power;
  noteNesting(kSymbolPowerDepth);
  if (auditingShortcuts()) [[unlikely]] {
    const Expr full = Simplify(ctx, power);
    if (!Equal(ctx.Mem(), power, full)) util::Panic("a settled power of a symbol differs");
    return full;
  }
  return power.WithFlags(kFlagSimplified);
}

// Whether MatchCIS may match x: it reads a sum of two terms, each a cosine
// or a sine, alone or in a product (with a sign, with i). Decided from the
// two terms' kinds, without splitting their coefficients.
bool mayBeCIS(const Memory& m, Expr x) {
  if (x.Type != ExprType::Add || x.Size != 2) return false;
  const auto trigOrProduct = [](Expr t) {
    return t.Type == ExprType::Cos || t.Type == ExprType::Sin || t.Type == ExprType::Mul;
  };
  const auto [u, v] = m.Take2(x);
  return trigOrProduct(u) && trigOrProduct(v);
}

// The levels below the rule of a power of a quotient at which a factor's
// power is simplified: the quotient, a product of several factors, the power.
constexpr int kFactorPowerDepth = 3;

// Whether the rules after the sign checks keep x^y as it is for a sum x
// known positive and a simplified fraction 0 < y, not an integer: no rule
// reads a sum base but the cos + i sin form and, when powers are always
// merged, the 1 - sin^2 form, and a fraction exponent is one term. The sign
// checks themselves pass such a power: its base is real and not negative.
bool positiveSumRoot(MemoryContext& ctx, RuleRanges& ranges, Expr x, Expr y) {
  if (x.Type != ExprType::Add || !y.Simplified()) return false;
  const Memory& m = ctx.Mem();
  const NumQuotient f = unDivNum(m, y);
  if (!f.Ok || f.P <= 0 || f.Q <= 1) return false;
  if (ctx.opt().AlwaysMergePower || mayBeCIS(m, x)) return false;
  return ranges.Positive(x);
}

// Whether simplifying x^y gives it back as it is, for such a root of a
// simplified sum: with products left alone, settling expands nothing.
bool positiveSumRootSettled(MemoryContext& ctx, RuleRanges& ranges, Expr x, Expr y) {
  return x.Simplified() && ctx.opt().ExpandPolicy == 0 && positiveSumRoot(ctx, ranges, x, y);
}

// Whether (b^a)^y is b for a simplified symbol b known positive and numbers a
// and y of product 1: the merge of the exponents holds for a positive base,
// and the merged power of 1 is the symbol itself.
bool mergesToSymbol(const Memory& m, RuleRanges& ranges, Expr power, Expr y) {
  const auto [b, a] = m.Take2(power);
  if (b.Type != ExprType::Symbol || b.Value == kSymI || !b.Simplified()) return false;
  if (!isNumber(m, a) || !isNumber(m, y)) return false;
  bool overflow = false;
  const Frac64 product = MulF(numberValue(m, a), numberValue(m, y), &overflow);
  if (overflow || Unpack(product) != std::pair<std::int32_t, std::int32_t>{1, 1}) return false;
  return ranges.Positive(b);
}

// x^y for a factor x of a power of a quotient, as its simplification gives
// it where that is known without the rule pass (a settled power of a symbol,
// the root of a positive sum, a power merging back to its symbol); any other
// power is built unsimplified. The levels it would have nested still count.
Expr factorPower(MemoryContext& ctx, RuleRanges& ranges, Expr x, Expr y) {
  const Memory& m = ctx.Mem();
  if (x.Type == ExprType::Symbol) return symbolPower(ctx, x, y);
  const auto settled = [&](Expr shortcut, int levels) {
    noteNesting(levels);
    if (auditingShortcuts()) [[unlikely]] {
      const Expr full = Simplify(ctx, ctx->Pow(x, y));
      if (!Equal(m, shortcut, full)) util::Panic("a power of a factor differs");
      return full;
    }
    return shortcut;
  };
  if (x.Type == ExprType::Add) {
    if (simplifyNesting() + kFactorPowerDepth <= kMaxSimplifyDepth &&
        positiveSumRootSettled(ctx, ranges, x, y)) {
      return settled(ctx->Pow(x, y).WithFlags(kFlagSimplified), kFactorPowerDepth);
    }
  } else if (x.Type == ExprType::Pow) {
    // The merged power nests the product of the exponents below it.
    constexpr int kLevels = kFactorPowerDepth + kNumberProductDepth;
    if (simplifyNesting() + kLevels <= kMaxSimplifyDepth && mergesToSymbol(m, ranges, x, y)) {
      return settled(m.Take2(x)[0], kLevels);
    }
  }
  return ctx->Pow(x, y);
}

// (u v / w)^y = u^y v^y / w^y. Unless y is an integer or an odd root, a
// factor keeps its place only with a known sign: a positive one as it is, a
// negative integer negated (its -1 joining the side part), anything else
// goes to the side part, which stays one power. The factor lists are the
// few of one node: they live on the stack.
std::optional<Expr> powerOfProduct(MemoryContext& ctx, RuleRanges& ranges, Expr x, Expr y) {
  // Any other base is one factor with an empty side, or none.
  if (x.Type != ExprType::Mul && x.Type != ExprType::Div) return std::nullopt;
  const Memory& m = ctx.Mem();
  const NumQuotient fy = unDivNum(m, y);
  const bool keepAll = ranges.IntegerValued(y) || (fy.Ok && Odd(fy.Q));
  // A quotient of two single factors, the commonest base ((1/t)^2), keeps
  // both when the power keeps every factor or both are positive: its two
  // powers are built without the factor lists, as the lists would build
  // them.
  if (x.Type == ExprType::Div) {
    const auto [n, d] = m.Take2(x);
    if (n.Type != ExprType::Mul && d.Type != ExprType::Mul &&
        (keepAll || (ranges.Positive(n) && ranges.Positive(d)))) {
      const auto quotient = [&](Expr up) {
        return Simplify(ctx, settledQuotient(ctx, up, factorPower(ctx, ranges, d, y)));
      };
      if (!IsOne(n)) return quotient(factorPower(ctx, ranges, n, y));
      const Expr r = quotient(kOne);
      if (auditingShortcuts()) [[unlikely]] {
        const Expr full = quotient(factorPower(ctx, ranges, n, y));
        if (!Equal(m, r, full)) util::Panic("a power of a quotient of 1 differs");
        return full;
      }
      return r;
    }
  }
  const FactorPair f = factor2(m, x);
  FewExprs num, den, numSide, denSide;
  auto sort = [&](ExprItems list, FewExprs& kept, FewExprs& side) {
    for (const Expr e : list) {
      if (keepAll || ranges.Positive(e)) {
        kept.push_back(e);
      } else if (e.Type == ExprType::Integer && e.Value < -1) {
        kept.push_back(Expr::Integer(-e.Value));
        side.push_back(Expr::Integer(-1));
      } else {
        // Another negative factor stays on the side: its negation -1*e
        // would be sorted the same way again, without end.
        side.push_back(e);
      }
    }
  };
  sort(f.Num, num, numSide);
  sort(f.Den, den, denSide);
  const std::size_t count = num.size() + den.size();
  const bool anySide = !numSide.empty() || !denSide.empty();
  if (count == 0 || (count == 1 && !anySide)) return std::nullopt;

  auto powers = [&](const FewExprs& list, bool dropOne) {
    FewExprs out;
    for (const Expr e : list) {
      if (!(dropOne && IsOne(e))) out.push_back(factorPower(ctx, ranges, e, y));
    }
    return coeffTimesFactors(ctx, kOne, SpanOf(out));
  };
  // p simplified with the side part, which is built after it.
  const auto withSide = [&](Expr n, Expr d) {
    if (!anySide) return Simplify(ctx, settledQuotient(ctx, n, d));
    const Expr p = ctx.Div(n, d);
    Expr side;
    if (!numSide.empty() && !denSide.empty()) {
      side = ctx->Pow(ctx.Div(ctx.MulL(SpanOf(numSide)), ctx.MulL(SpanOf(denSide))), y);
    } else if (!numSide.empty()) {
      side = ctx->Pow(ctx.MulL(SpanOf(numSide)), y);
    } else {
      side = ctx.Div(Expr::Integer(1), ctx->Pow(ctx.MulL(SpanOf(denSide)), y));
    }
    const Expr both[] = {p, side};
    return Simplify(ctx, ctx.MulL(both));
  };
  // A numerator 1 (of 1/w) has the power 1 for any y that gets here (not
  // negative, not zero): with a denominator power beside it, on the same
  // level, the quotient is the same without it, so it is left out rather
  // than built to be simplified away.
  const bool dropOne = !den.empty() && !num.empty() && IsOne(num.front());
  if (!dropOne) return withSide(powers(num, false), powers(den, false));
  const Expr r = withSide(powers(num, true), powers(den, false));
  if (auditingShortcuts()) [[unlikely]] {
    const Expr full = withSide(powers(num, false), powers(den, false));
    if (!Equal(m, r, full)) util::Panic("a power of a quotient of 1 differs");
    return full;
  }
  return r;
}

// (n^r)^(1/q) = out * in^(1/q) with in free of q-th powers, from the primes
// of n: n^r itself may leave 32 bits where out and in do not
// (36^(7/9) = 6 * 7776^(1/9)). Error 2 when they do too.
Expr rootOfPower(MemoryContext& ctx, std::int32_t n, std::int32_t r, std::int32_t q) {
  bool overflow = false;
  std::int32_t out = 1, in = 1;
  for (const auto& [prime, k] : Factor(n).second) {
    const std::int64_t e = std::int64_t{k.V} * r;
    out = Mul(out, Pow(prime.V, static_cast<std::int32_t>(e / q), &overflow), &overflow);
    in = Mul(in, Pow(prime.V, static_cast<std::int32_t>(e % q), &overflow), &overflow);
  }
  if (overflow) ctx.Error(ErrorType::IntegerOverflow);
  if (in == 1) return Expr::Integer(out);
  const Expr root = ctx->Pow(Expr::Integer(in), reciprocal(ctx, q));
  return out == 1 ? root : ctx.Mul({Expr::Integer(out), root});
}

// n^(p/q) for an integer n >= 2: the whole part of the exponent split off,
// then the largest q-th power taken out of the root.
Expr integerRadical(MemoryContext& ctx, Expr power, std::int32_t n, MixedNumber e) {
  if (e.Whole >= 1) {
    const Expr whole = ctx->Pow(Expr::Integer(n), Expr::Integer(e.Whole));
    const Expr part =
        ctx->Pow(Expr::Integer(n), ctx.Div(Expr::Integer(e.Remainder), Expr::Integer(e.Q)));
    return Simplify(ctx, ctx.Mul({whole, part}));
  }
  if (e.Remainder == 1 && !rootNum(Int32{e.Q}, Int32{n}).Ok) return power;
  return rootOfPower(ctx, n, e.Remainder, e.Q);
}

// (σ i^f (cos θ + i sin θ))^y = cos yθ + i sin yθ, times (-1)^y for σ = -1
// and i^y for f = 1.
std::optional<Expr> powerOfCIS(MemoryContext& ctx, Expr x, Expr y) {
  if (!mayBeCIS(ctx.Mem(), x)) {
    if (auditingShortcuts()) [[unlikely]] {
      if (MatchCIS(ctx.Mem(), x).Ok) util::Panic("a cos + i sin form was taken for none");
    }
    return std::nullopt;
  }
  const CISMatch c = MatchCIS(ctx.Mem(), x);
  if (!c.Ok) return std::nullopt;
  std::vector<Expr> parts{ctx->CIS(ctx.Mul({y, c.Angle}))};
  if (c.Sign < 0) parts.push_back(ctx->Pow(Expr::Integer(-1), y));
  if (c.Swap) parts.push_back(ctx->Pow(kI, y));
  return Simplify(ctx, ctx.MulL(parts));
}

// The levels that simplifying 1 - cos^2 t nests below its caller: the sum,
// the product, the power and the cosine.
constexpr int kOneMinusSquareDepth = 4;

// 1 - cos^2 t built as its simplification gives it, for a simplified sin t:
// cos t then stands as it is, as sin t does (the two rules read the argument
// alike and differ only for integer multiples of pi, where the sine does not
// stand; the converse fails there, cos n pi standing for an odd n), and so do
// its square, the product by -1 and the sum, which no rule changes.
Expr oneMinusCosineSquare(MemoryContext& ctx, Expr sine) {
  constexpr std::uint8_t kMark = kFlagSimplified;
  const Expr other = switchSineCosine(sine).WithFlags(kMark);
  const Expr square = ctx->Pow(other, Expr::Integer(2).WithFlags(kMark)).WithFlags(kMark);
  const Expr negated = ctx.Mul({Expr::Integer(-1), square}).WithFlags(kMark);
  return ctx.Add({Expr::Integer(1), negated}).WithFlags(kMark);
}

// sin^(n r) t = (1 - cos^2 t)^(n div 2 r) sin^(n mod 2 r) t for an integer
// r (cosine and sine swapped under the sine-squared preference).
std::optional<Expr> powerOfSineOrCosine(MemoryContext& ctx, RuleRanges& ranges, Expr x, Expr y) {
  if (x.Type != rewrittenSquareKind(ctx.opt())) return std::nullopt;
  const auto [n, r] = shiftCoeff(ctx.Mem(), y);
  if (n.V <= 1 || !ranges.IntegerValued(r)) return std::nullopt;
  const auto oneMinusSquare = [&ctx, x] {
    return ctx->Sub(Expr::Integer(1), ctx->Pow(switchSineCosine(x), Expr::Integer(2)));
  };
  // The square of a simplified sine, the commonest case, is built as it
  // simplifies; the levels it would have nested still count.
  if (x.Type == ExprType::Sin && n.V == 2 && IsOne(r) && x.Simplified() &&
      simplifyNesting() + kOneMinusSquareDepth <= kMaxSimplifyDepth) {
    noteNesting(kOneMinusSquareDepth);
    const Expr built = oneMinusCosineSquare(ctx, x);
    if (auditingShortcuts()) [[unlikely]] {
      const Expr full = Simplify(ctx, oneMinusSquare());
      if (!Equal(ctx.Mem(), built, full)) {
        util::Panic("a built 1 - cos^2 differs from its simplification");
      }
      return full;
    }
    return built;
  }
  const Expr oneMinus = oneMinusSquare();
  if (IsOne(r)) {
    // An integer power: no power of one or zero is built to be simplified
    // away again (sin^2 t is 1 - cos^2 t itself).
    const int whole = n.V / 2;
    const Expr squares = whole == 1 ? oneMinus : ctx->Pow(oneMinus, Expr::Integer(whole));
    return Simplify(ctx, n.V % 2 == 0 ? squares : ctx.Mul({squares, x}));
  }
  const Expr squares = ctx->Pow(oneMinus, unshiftCoeff(ctx, Int32{n.V / 2}, r));
  const Expr rest = ctx->Pow(x, unshiftCoeff(ctx, Int32{n.V % 2}, r));
  return Simplify(ctx, ctx.Mul({squares, rest}));
}

// (1 - sin^2 t)^y = cos^(2y) t and (1 - cos^2 t)^y = sin^(2y) t for an
// integer fraction y, when powers are always merged.
std::optional<Expr> powerOfOneMinusSquare(MemoryContext& ctx, Expr x, Expr y) {
  if (!ctx.opt().AlwaysMergePower || !isDivNum(ctx.Mem(), y)) return std::nullopt;
  const auto [s, ok] = matchOneMinusSquare(ctx.Mem(), x);
  if (!ok || (s.Type != ExprType::Sin && s.Type != ExprType::Cos)) return std::nullopt;
  return Simplify(ctx, ctx->Pow(switchSineCosine(s), ctx.Mul({Expr::Integer(2), y})));
}

// x^(a + b) = x^a x^b for the terms whose powers simplify: 2^(x+1) = 2 2^x.
std::optional<Expr> sumInExponent(MemoryContext& ctx, Expr x, Expr y) {
  // Only these distribute into two terms or more.
  if (y.Type != ExprType::Add && y.Type != ExprType::Mul && y.Type != ExprType::Div) {
    return std::nullopt;
  }
  // A simplified quotient of integers, the exponent of every root, is one
  // term: simplifying its integer numerator only checks the nesting.
  const bool oneNumber = y.Simplified() && isDivNum(ctx.Mem(), y) &&
                         simplifyNesting() < kMaxSimplifyDepth;
  if (oneNumber && !auditingShortcuts()) return std::nullopt;
  FewExprs terms;
  dispatchDenominatorInto(ctx, y, terms);
  if (oneNumber && terms.size() >= 2) util::Panic("a quotient of integers is several terms");
  if (terms.size() < 2) return std::nullopt;
  std::vector<Expr> remaining, values;
  for (const Expr t : terms) {
    const auto [negated, negative] = checkNegativeCoeff(ctx, t);
    const auto [v, reducible] = powerComponentCheckReducible(ctx, negative ? negated : t, x);
    if (!reducible) {
      remaining.push_back(t);
    } else {
      values.push_back(negative ? ctx.Div(Expr::Integer(1), v) : v);
    }
  }
  if (values.empty()) return std::nullopt;
  values.push_back(ctx->Pow(x, ctx.AddL(remaining)));
  return Simplify(ctx, ctx.MulL(values));
}

// Whether a logarithm is among the numerator factors of y, as
// extractOnly1Log reads them; decided without building anything.
bool mayHoldLogFactor(const Memory& m, Expr y) {
  if (y.Type == ExprType::Div) y = m.Child(y, 0);
  if (y.Type == ExprType::Log) return true;
  if (y.Type != ExprType::Mul) return false;
  for (const Expr f : m.List(y)) {
    if (f.Type == ExprType::Log) return true;
  }
  return false;
}

// The rules after the sign checks, in order; the power itself when none
// applies.
Expr laterRules(MemoryContext& ctx, RuleRanges& ranges, Expr power, Expr x, Expr y) {
  const Memory& m = ctx.Mem();
  if (x.Type == ExprType::Integer && Abs(x.Value) > 3 && !isDivNum(m, y)) {
    if (const std::optional<Expr> r = perfectPowerBase(ctx, x.Value, y)) return *r;
  }
  if (x.Type == ExprType::Cexp) {
    return Simplify(ctx, ctx->Cexp(ctx.Mul({m.Take1(x), y})));
  }
  if (x.Type == ExprType::Pow) {
    const auto [b, a] = m.Take2(x);
    const bool merge = ctx.opt().AlwaysMergePower || mergeable(ranges, m, b, a, y);
    if (merge && mergedHasValue(ranges, m, b, a, y)) return mergedPower(ctx, b, a, y);
    // An even power of a negative b is that power of -b, which merges as a
    // positive base does: (b^2)^(1/2) = -b, |b| = -b.
    if (ranges.Negative(b) && inferParity(ctx, a) == 0) {
      return Simplify(ctx, ctx->Pow(ctx->Minus(b), ctx.Mul({a, y})));
    }
  }
  if (const std::optional<Expr> r = powerOfProduct(ctx, ranges, x, y)) return *r;
  if (const MixedNumber e = unDivNum3(m, y); e.Ok && x.Type == ExprType::Integer) {
    return integerRadical(ctx, power, x.Value, e);
  }
  if (mayHoldLogFactor(m, y)) {
    if (const LogFactor l = extractOnly1Log(ctx, x, y); l.Ok) {
      return Simplify(ctx, ctx->Pow(l.Argument, l.Rest));
    }
  }
  if (const std::optional<Expr> r = powerOfCIS(ctx, x, y)) return *r;
  if (const std::optional<Expr> r = powerOfSineOrCosine(ctx, ranges, x, y)) return *r;
  if (const std::optional<Expr> r = powerOfOneMinusSquare(ctx, x, y)) return *r;
  if (const std::optional<Expr> r = sumInExponent(ctx, x, y)) return *r;
  return power;
}

// 0^y by the sign of y, however y is written: 0 for a positive y, a division
// by zero for one that is not positive (0^(sin 4), 0^(q + 1) for a negative
// integer q), 0^0 for a zero one. An exponent of unknown sign gives 0.
Expr powerOfZero(MemoryContext& ctx, Expr power, Expr y) {
  switch (decideSign(ctx, y)) {
    case KnownSign::Zero:
      ctx.Error(ErrorType::ZeroToZero);
    case KnownSign::Negative:
    case KnownSign::NotPositive:
      // A written negative exponent is 1/0^|y|: the failure quotes that
      // quotient, 1/0.
      if (checkNegativeCoeff(ctx, y).second) {
        ctx.Error1(ErrorType::DivisionByZero, ctx->Div(Expr::Integer(1), Expr::Integer(0)));
      }
      ctx.Error1(ErrorType::DivisionByZero, power);
    default:
      return Expr::Integer(0);
  }
}

Expr powerRule(MemoryContext& ctx, Expr power) {
  const auto [x, y] = ctx->Take2(power);

  // The sign of the exponent decides, before its written sign moves it.
  if (IsZero(x)) return powerOfZero(ctx, power, y);
  // Negative exponent: 1 / x^-y.
  if (const auto [negated, negative] = checkNegativeCoeff(ctx, y); negative) {
    return Simplify(ctx, ctx.Div(Expr::Integer(1), ctx->Pow(x, negated)));
  }
  if (IsZero(y)) return Expr::Integer(1);
  if (IsOne(y)) return x;
  if (IsOne(x)) return x;
  if (x.Type == ExprType::Integer && y.Type == ExprType::Integer) {
    return integerPower(ctx, x.Value, y.Value);
  }
  if (x.Type == ExprType::Symbol && x.Value == kSymI && y.Type == ExprType::Integer) {
    return powerOfI(ctx, y.Value);
  }
  // (-1)^(2n) = 1 for an integer n; an odd exponent 2n + 1 splits off its 1
  // by the rule of a sum in the exponent and meets this one with 2n.
  if (x.Type == ExprType::Integer && x.Value == -1 && inferParity(ctx, y) == 0) {
    return Expr::Integer(1);
  }

  // A symbol to an integer power stays as it is: no later rule applies.
  if (x.Type == ExprType::Symbol && y.Type == ExprType::Integer) return power;

  RuleRanges ranges(ctx);
  // The two questions below ask about the base and the exponent, and the
  // first answer may settle them. A leaf base is asked first: its range is
  // known at once, whereas an exponent may be a long sum (e to the chain of a
  // nested derivative) that inference walks in full. Any other base is asked
  // after the exponent, and answered from its parts when they show it
  // positive.
  const bool baseFirst = x.IsLeaf();
  const auto notInteger = [&] { return !ranges.IntegerValued(y); };
  const auto notReal = [&] { return !ranges.Real(x); };
  const auto negativeValued = [&] { return ranges.Negative(x); };
  if (baseFirst) {
    if (notReal() && notInteger()) return power;
    if (negativeValued() && notInteger()) {
      if (const std::optional<Expr> r = negativeBase(ctx, power, x, y)) return *r;
    }
  } else if (notInteger() && !positiveBase(ranges, ctx.Mem(), x)) {
    if (notReal()) return power;
    if (negativeValued()) {
      if (const std::optional<Expr> r = negativeBase(ctx, power, x, y)) return *r;
    }
  }

  // The root of a positive sum (of 1 + x^2 for a real x) meets no later
  // rule.
  if (positiveSumRoot(ctx, ranges, x, y)) {
    if (auditingShortcuts()) [[unlikely]] {
      if (!Equal(ctx.Mem(), laterRules(ctx, ranges, power, x, y), power)) {
        util::Panic("a root of a positive sum is rewritten");
      }
    }
    return power;
  }
  return laterRules(ctx, ranges, power, x, y);
}

}  // namespace

void AddPowerRules(SimplifyRules& rules) {
  rules.Set(ExprType::Pow, powerRule);
}

}  // namespace ng
