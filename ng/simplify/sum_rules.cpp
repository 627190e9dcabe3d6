// The rule pass of a sum: nested sums flattened and products distributed over
// their only sum factor, logarithms of numbers merged per base, quotient
// terms brought over one common denominator, and otherwise like terms
// collected by adding their integer coefficients. Rational coefficients thus
// end up in quotients: x/2 + 1 becomes (x + 2)/2.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ng/simplify/coefficients.h"
#include "ng/simplify/expand.h"
#include "ng/simplify/factor_lists.h"
#include "ng/simplify/few_exprs.h"
#include "ng/simplify/log_merge.h"
#include "ng/simplify/power_split.h"
#include "ng/simplify/settled_quotient.h"
#include "ng/simplify/simplify.h"
#include "ng/simplify/simplify_rules.h"
#include "ng/simplify/undone_distribution.h"
#include "ng/store/frac64.h"
#include "ng/store/int32.h"
#include "ng/store/num_quotient.h"
#include "ng/store/structural_order.h"
#include "ng/store/vector_space.h"
#include "util/panic.h"

namespace ng {

namespace {

// p1/d1 + p2/d2 + ... as one quotient over the least common multiple L of
// the denominators, simplified. The numerator is the flat sum of the
// products pi * (L / di), built from the cofactors of each step of the
// running common multiple; adding up step by step instead would nest the
// partial sums inside products, whose expansion then depends on which terms
// were grouped first.
Expr overCommonDenominator(MemoryContext& ctx, std::span<const Expr> terms) {
  auto parts = [&ctx](Expr t) {
    if (t.Type == ExprType::Div) return ctx->Take2(t);
    return std::array<Expr, 2>{t, Expr::Integer(1)};
  };
  const std::size_t k = terms.size();
  // Term i's numerator times its own cofactor, and the cofactor by which
  // step i multiplies the numerators of the terms before it.
  FewExprs scaled(k), earlier(k, Expr::Integer(1));
  auto [n, d] = parts(terms[0]);
  scaled[0] = n;
  for (std::size_t i = 1; i < k; ++i) {
    const auto [ni, di] = parts(terms[i]);
    const Lcm l = lcm(ctx, d, di);
    // l.Rb = L / d and l.Ra = L / di.
    const Expr own[] = {ni, l.Ra};
    scaled[i] = ctx.MulL(own);
    earlier[i] = l.Rb;
    d = l.L;
  }
  // Term i gets the cofactors of every later step.
  FewExprs products(k);
  Expr later = Expr::Integer(1);
  for (std::size_t i = k; i-- > 0;) {
    const Expr product[] = {scaled[i], later};
    products[i] = ctx.MulL(product);
    const Expr step[] = {earlier[i], later};
    later = ctx.MulL(step);
  }
  return SimplifyQuotientOver(ctx, ctx.AddL(SpanOf(products)), d);
}

// Whether lcm's split of a denominator factor into exponent and base, and
// its rebuild, give the factor back: a positive exponent that is no 1 (an
// integer, a reduced fraction of integers, or none that lcm reads).
bool rebuildsAsFactor(const Memory& m, Expr f) {
  if (f.Type == ExprType::Integer) return false;
  if (f.Type != ExprType::Pow) return true;
  const Expr y = m.Take2(f)[1];
  if (y.Type == ExprType::Integer) return y.Value > 1;
  const NumQuotient q = unDivNum(m, y);
  if (!q.Ok) return true;
  const auto [p, r] = Unpack(ReduceF(q.P, q.Q));
  return p == q.P && r == q.Q && p > 0 && r > 1;
}

// Whether lcm(1, d), lcm(d, 1) and lcm(d, d) all come out as d with the
// cofactors 1 and d: d has a positive coefficient, its factors rebuild as
// they are, in the order they are sorted into, and no base appears twice
// (lcm would merge its exponents).
bool lcmKeeps(MemoryContext& ctx, Expr d) {
  const Memory& m = ctx.Mem();
  // The usual denominators, a symbol or a power, are one factor of their own.
  if (d.IsLeaf()) return d.Type != ExprType::Integer || d.Value > 0;
  if (d.Type == ExprType::Pow) return rebuildsAsFactor(m, d);
  const CoeffFactorPair f = factor3(m, d);
  if (!f.Den.empty() || f.C.V <= 0) return false;
  if (f.C.V != 1 && !f.Num.empty() && ctx.Compare(Expr::Integer(f.C.V), f.Num[0]) >= 0) {
    return false;
  }
  FewExprs bases;
  for (int i = 0; i < f.Num.size(); ++i) {
    const Expr x = f.Num[i];
    if (!rebuildsAsFactor(m, x)) return false;
    if (i > 0 && ctx.Compare(f.Num[i - 1], x) >= 0) return false;
    const Expr b = shiftFracPower(m, x).second;
    for (const Expr seen : bases) {
      if (ctx.SameTree(seen, b)) return false;
    }
    bases.push_back(b);
  }
  return true;
}

// The denominator shared by every quotient term, when overCommonDenominator
// would find it as the common multiple unchanged: the terms simplified and
// the others without a denominator. A term without one is multiplied by
// the denominator; the simplified handle and lcm's rebuilt copy are
// simplified alike unless the copy is spliced into the sum or product
// around it: a product denominator times a term other than 1, or a sum
// denominator standing alone as the cofactor of the term 1.
std::optional<Expr> sharedDenominator(MemoryContext& ctx, std::span<const Expr> terms) {
  const Memory& m = ctx.Mem();
  std::optional<Expr> d;
  bool someOne = false, allOne = true;
  for (const Expr t : terms) {
    if (!t.Simplified()) return std::nullopt;
    if (t.Type != ExprType::Div) {
      const bool one = IsOne(t);
      someOne = someOne || one;
      allOne = allOne && one;
      continue;
    }
    const Expr di = m.Take2(t)[1];
    if (!d) {
      if (!di.Simplified()) return std::nullopt;
      d = di;
    } else if (!ctx.SameTree(*d, di)) {
      return std::nullopt;
    }
  }
  if ((d->Type == ExprType::Add && someOne) || (d->Type == ExprType::Mul && !allOne)) {
    return std::nullopt;
  }
  if (!lcmKeeps(ctx, *d)) return std::nullopt;
  return d;
}

// overCommonDenominator over a shared denominator d: each term without a
// denominator is multiplied by d, the others keep their numerators, and d
// is the simplified handle rather than lcm's rebuilt copy of it.
Expr overSharedDenominator(MemoryContext& ctx, std::span<const Expr> terms, Expr d) {
  FewExprs products;
  products.reserve(terms.size());
  for (const Expr t : terms) {
    if (t.Type == ExprType::Div) {
      products.push_back(ctx->Take2(t)[0]);
      continue;
    }
    // 1 times d is d, as the product constructor gives it.
    if (IsOne(t)) {
      products.push_back(d);
      continue;
    }
    const Expr pair[] = {t, d};
    products.push_back(ctx.MulL(pair));
  }
  return SimplifyQuotientOver(ctx, ctx.AddL(SpanOf(products)), d);
}

// overCommonDenominator of the terms sorted, with the shortcut of a shared
// denominator checked in the shortcut audit against the general steps. The
// common multiple and its cofactors are built term by term: in one order
// for any order of the same terms. The shortcut needs no order: the sum it
// builds sorts its operands.
Expr overOneDenominator(MemoryContext& ctx, std::span<Expr> terms) {
  const std::optional<Expr> d = sharedDenominator(ctx, terms);
  if (!d) {
    ctx.Sort(terms);
    return overCommonDenominator(ctx, terms);
  }
  const Expr shared = overSharedDenominator(ctx, terms, *d);
  if (auditingShortcuts()) [[unlikely]] {
    ctx.Sort(terms);
    const Expr full = overCommonDenominator(ctx, terms);
    if (!Equal(ctx.Mem(), shared, full)) {
      util::Panic("a sum over a shared denominator differs from its common multiple");
    }
    return full;
  }
  return shared;
}

// The most operands of a rest that the basis reads cell by cell.
constexpr int kFewLeaves = 4;

// What structural equality reads of a leaf: its kind and value.
std::uint64_t leafKey(Expr x) {
  return std::uint64_t{static_cast<std::uint8_t>(x.Type)} << 32 | static_cast<std::uint32_t>(x.Value);
}

// The basis of like terms: rests numbered under the run's order and found
// again by a structural hash and structural equality. Most rests are a few
// leaves (u v of 3 u v), each a handle of its own that is looked up once:
// those are hashed and compared cell by cell, without the run's table of
// kept hashes, which they would only fill.
struct LikeTermCompare {
  const MemoryContext* ctx;
  int operator()(const Expr& a, const Expr& b) const { return ctx->Compare(a, b); }
  // Over what structural equality reads: the kind, the element count (a
  // matrix's shape) and each leaf, never the flags.
  std::size_t hash(const Expr& x) const {
    const int n = OperandCount(x);
    if (x.IsLeaf() || n > kFewLeaves) return ctx->Hash(x);
    const Expr* cells = ctx->Mem().OperandCells(x);
    std::uint64_t h = (std::uint64_t{static_cast<std::uint8_t>(x.Type)} << 16 |
                       static_cast<std::uint16_t>(x.Size)) *
                      0x9e3779b97f4a7c15ull;
    for (int i = 0; i < n; ++i) {
      if (!cells[i].IsLeaf()) return ctx->Hash(x);
      h = (h ^ leafKey(cells[i])) * 0xbf58476d1ce4e5b9ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 31));
  }
  bool equal(const Expr& a, const Expr& b) const {
    if (a.Type != b.Type || a.Size != b.Size) return false;
    if (a.IsLeaf()) return a.Value == b.Value;
    if (a.Value == b.Value) return true;
    const int n = OperandCount(a);
    if (n <= kFewLeaves) {
      const Memory& m = ctx->Mem();
      const Expr* x = m.OperandCells(a);
      const Expr* y = m.OperandCells(b);
      int i = 0;
      for (; i < n && x[i].IsLeaf() && y[i].IsLeaf(); ++i) {
        if (leafKey(x[i]) != leafKey(y[i])) return false;
      }
      if (i == n) return true;
    }
    return ctx->SameTree(a, b);
  }
};
using LikeTermBasis = basis<Expr, LikeTermCompare>;

// How many terms the collection compares pairwise, on the stack, before
// it hashes them into a basis (which compares as many pairwise itself).
constexpr std::size_t kFewTerms = 8;

// unshiftCoeff(c, r) for the term t that split into c and r: a product led
// by a coefficient that no mark sets is that product over its own cells, as
// the canonical product of c and r's sorted factors would lay them out.
Expr termAsRebuilt(MemoryContext& ctx, Expr t, Int32 c, Expr r) {
  if (t.Type == ExprType::Mul && c.V != 1) {
    const Expr lead = ctx->List(t)[0];
    if (lead.Type == ExprType::Integer && lead.Flags == 0) return Expr{t.Type, 0, t.Size, t.Value};
  }
  return unshiftCoeff(ctx, c, r);
}

// collectLikeTerms of a few terms, the usual sum, without the basis and
// vector on the heap: each rest is compared with those before it as the
// basis tells them apart, the coefficients of a rest are added exactly, and
// the rests come out in the order they first appear, rebuilt with their
// sums, the zero sums left out. Terms that are the operands of `sum` and in
// the run's order, none of them collected, are laid out in that order without
// the sum constructor's sort (each rebuilt term is the term it came from),
// and are that sum when each rebuilt term is its term's own handle.
Expr collectFewLikeTerms(MemoryContext& ctx, std::span<const Expr> terms, const Expr* sum) {
  util::Assert(terms.size() <= kFewTerms, "");
  const Memory& m = ctx.Mem();
  // Fixed arrays: at most kFewTerms of each, and no growth to check.
  std::array<Expr, kFewTerms> rests;
  std::array<std::int64_t, kFewTerms> sums;
  std::size_t count = 0;
  for (const Expr t : terms) {
    const auto [c, r] = shiftCoeff(m, t);
    // The order's zero is structural equality, and what it finds out is
    // kept for the sort of the collected terms.
    std::size_t i = 0;
    while (i < count && !(rests[i].Type == r.Type && ctx.Compare(rests[i], r) == 0)) ++i;
    if (i == count) {
      rests[count] = r;
      sums[count++] = 0;
    }
    sums[i] += c.V;
  }
  bool overflow = false;
  std::array<Int32, kFewTerms> coefficients;
  for (std::size_t i = 0; i < count; ++i) coefficients[i] = Int32{checked(sums[i], &overflow)};
  if (overflow) ctx.Error(ErrorType::IntegerOverflow);
  std::array<Expr, kFewTerms> collected;
  std::size_t kept = 0;
  // With nothing collected, rest i is term i's own.
  const bool own = count == terms.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (Is0(coefficients[i])) continue;
    collected[kept++] = own ? termAsRebuilt(ctx, terms[i], coefficients[i], rests[i])
                            : unshiftCoeff(ctx, coefficients[i], rests[i]);
  }
  if (sum != nullptr && kept == terms.size() && kept >= 2 && ctx.InOrder(terms)) {
    if (std::equal(terms.begin(), terms.end(), collected.begin())) return *sum;
    const std::int32_t first = ctx->NewAll(std::span<const Expr>(collected.data(), kept));
    return Expr{ExprType::Add, 0, static_cast<std::int16_t>(kept), first};
  }
  return ctx.AddL(std::span<const Expr>(collected.data(), kept));
}

// Like terms collected: the coefficients of equal rests added exactly. The
// sum is exact in 64 bits (at most 32767 terms) and only the sum is checked,
// so the order of the terms cannot make a representable sum overflow. The
// rests are numbered by first appearance, as vectorize numbers them, and
// each coefficient is added to its rest's sum at once, without vectorize's
// lists of coefficients by rest.
Expr collectLikeTermsByBasis(MemoryContext& ctx, std::span<const Expr> terms) {
  LikeTermBasis basis(LikeTermCompare{&ctx});
  basis.reserveMore(terms.size());
  const Memory& m = ctx.Mem();
  std::vector<std::int64_t> sums;
  for (const Expr t : terms) {
    const auto [c, r] = shiftCoeff(m, t);
    const auto n = static_cast<std::size_t>(basis.getNumber(r));
    if (n == sums.size()) sums.push_back(0);
    sums[n] += c.V;
  }
  bool overflow = false;
  std::vector<Int32> coefficients(sums.size());
  for (std::size_t n = 0; n < sums.size(); ++n) coefficients[n] = Int32{checked(sums[n], &overflow)};
  if (overflow) ctx.Error(ErrorType::IntegerOverflow);
  FewExprs collected;
  collected.reserve(sums.size());
  for (std::size_t n = 0; n < sums.size(); ++n) {
    if (Is0(coefficients[n])) continue;
    collected.push_back(unshiftCoeff(ctx, coefficients[n], basis.get(static_cast<int>(n))));
  }
  return ctx.AddL(SpanOf(collected));
}

// collectLikeTerms, a few terms collected on the stack (`sum`: the sum whose
// operands the terms are, in any order); the shortcut audit checks that both
// ways agree. Either way the result is one sum for any order of the terms.
Expr collectLikeTerms(MemoryContext& ctx, std::span<const Expr> terms, const Expr* sum) {
  if (terms.size() > kFewTerms) return collectLikeTermsByBasis(ctx, terms);
  const Expr few = collectFewLikeTerms(ctx, terms, sum);
  if (auditingShortcuts()) [[unlikely]] {
    const Expr full = collectLikeTermsByBasis(ctx, terms);
    if (!Equal(ctx.Mem(), few, full)) util::Panic("a few like terms differ from their collection");
    return full;
  }
  return few;
}

// A sum of integers, the most common sum of all (exponents, counts): what
// collecting like terms gives it, the integer of the exact sum.
std::optional<Expr> integerSum(MemoryContext& ctx, Expr x) {
  std::int64_t sum = 0;
  for (const Expr t : ctx->List(x)) {
    if (t.Type != ExprType::Integer) return std::nullopt;
    sum += t.Value;
  }
  bool overflow = false;
  const std::int32_t v = checked(sum, &overflow);
  if (overflow) ctx.Error(ErrorType::IntegerOverflow);
  return Expr::Integer(v);
}

// A term that the sum rule splits: a sum nested in the sum, or a product
// over its only sum factor.
bool splits(const Memory& m, Expr t) {
  return t.Type == ExprType::Add || (t.Type == ExprType::Mul && SumFactorCount(m, t) == 1);
}

// How often a term that distribution made is split again; a product over a
// sum whose terms simplify into products over sums again, without end, stops
// being split there.
constexpr int kSplitRounds = 8;

// The additive terms of an operand of the sum: a product over its only sum
// factor distributed over it, a nested sum's terms in place of the sum. A
// distributed term that simplifies into such a sum or product again (x sin x
// times sin x is x (1 - cos^2 x)) is split the same way, so that the sum
// comes out as its own simplification.
void appendTerms(MemoryContext& ctx, Expr operand, std::vector<Expr>& out, int rounds) {
  const std::size_t first = out.size();
  appendDistributed(ctx, operand, out);
  if (rounds == 0 || (out.size() == first + 1 && out[first] == operand)) return;
  const Memory& m = ctx.Mem();
  const auto made = out.begin() + static_cast<std::ptrdiff_t>(first);
  if (std::none_of(made, out.end(), [&m](Expr t) { return splits(m, t); })) return;
  const std::vector<Expr> parts(made, out.end());
  out.resize(first);
  for (const Expr t : parts) {
    if (splits(m, t)) {
      appendTerms(ctx, t, out, rounds - 1);
    } else {
      out.push_back(t);
    }
  }
}

// Whether logNumCombine may merge anything: it merges logarithms of one
// base two or more at a time, so a sum with fewer logarithm terms passes
// through it unchanged.
bool mayMergeLogs(const Memory& m, std::span<const Expr> terms) {
  int logs = 0;
  for (const Expr t : terms) {
    if (shiftCoeff(m, t).second.Type == ExprType::Log && ++logs == 2) return true;
  }
  return false;
}

// The terms over a common denominator when any is a quotient, else with
// their like terms collected. The common denominator reads the terms in
// their order: unless they are `ordered`, they are sorted first.
Expr combineTerms(MemoryContext& ctx, std::span<Expr> terms, const Expr* sum, bool ordered) {
  for (const Expr t : terms) {
    if (t.Type != ExprType::Div) continue;
    if (!ordered) ctx.Sort(terms);
    return overOneDenominator(ctx, terms);
  }
  return collectLikeTerms(ctx, terms, sum);
}

// combineTerms after the logarithms of numbers are merged, where two or
// more may merge. The merge reads the terms in their order, as the common
// denominator does: unless they are `ordered`, they are sorted for it.
Expr mergeAndCombine(MemoryContext& ctx, std::span<Expr> terms, const Expr* sum, bool ordered) {
  if (mayMergeLogs(ctx.Mem(), terms)) {
    std::vector<Expr> merged(terms.begin(), terms.end());
    if (!ordered) ctx.Sort(merged);
    logNumCombine(ctx, merged);
    return combineTerms(ctx, merged, nullptr, true);
  }
  if (auditingShortcuts()) [[unlikely]] {
    const std::vector<Expr> all(terms.begin(), terms.end());
    if (logNumCombine2(ctx, all).second) util::Panic("logarithms merged in a sum without two");
  }
  return combineTerms(ctx, terms, sum, ordered);
}

// The operands come in any order (the frame leaves them as gathered), and
// the result is one sum for any order of them: collecting like terms needs
// no order, and every step that reads one sorts first.
Expr sumRule(MemoryContext& ctx, Expr x) {
  if (const std::optional<Expr> n = integerSum(ctx, x)) return *n;
  const Memory& m = ctx.Mem();
  const ExprList operands = ctx->List(x);
  // The usual sum splits no operand: its operands are its terms, kept on
  // the stack.
  if (std::none_of(operands.begin(), operands.end(), [&m](Expr t) { return splits(m, t); })) {
    FewExprs terms(operands.begin(), operands.end());
    return mergeAndCombine(ctx, std::span<Expr>(terms.data(), terms.size()), &x, false);
  }
  // The operands split in the run's order, so that of two failing
  // distributions the same one fails first, and the terms come in one order.
  FewExprs sorted(operands.begin(), operands.end());
  ctx.Sort(std::span<Expr>(sorted.data(), sorted.size()));
  std::vector<Expr> terms;
  terms.reserve(x.Size);
  for (const Expr operand : sorted) appendTerms(ctx, operand, terms, kSplitRounds);
  return mergeAndCombine(ctx, terms, nullptr, true);
}

}  // namespace

void AddSumRules(SimplifyRules& rules) {
  rules.Set(ExprType::Add, sumRule);
}

}  // namespace ng
