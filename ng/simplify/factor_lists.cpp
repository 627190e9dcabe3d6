#include "ng/simplify/factor_lists.h"

#include <array>
#include <span>
#include <utility>

#include <boost/container/small_vector.hpp>

#include "ng/simplify/coefficients.h"
#include "ng/simplify/expr_basis.h"
#include "ng/simplify/few_exprs.h"
#include "ng/simplify/power_split.h"
#include "util/panic.h"

namespace ng {

namespace {

ExprItems productFactors(const Memory& m, Expr x) {
  if (x.Type == ExprType::Mul) return m.List(x);
  return ExprItems::One(x);
}

}  // namespace

FactorPair factor2(const Memory& m, Expr x) {
  if (x.Type == ExprType::Div) {
    const auto [n, d] = m.Take2(x);
    return {productFactors(m, n), productFactors(m, d)};
  }
  return {productFactors(m, x), ExprItems()};
}

std::vector<Expr> factor1(MemoryContext& ctx, Expr x) {
  const FactorPair f = factor2(ctx.Mem(), x);
  std::vector<Expr> out;
  out.reserve(f.Num.size() + f.Den.size());
  if (!(f.Num.size() == 1 && IsOne(f.Num[0]))) out.insert(out.end(), f.Num.begin(), f.Num.end());
  for (const Expr d : f.Den) out.push_back(ctx.Div(Expr::Integer(1), d));
  return out;
}

namespace {

// The integer literal leading a list, split off.
std::pair<Int32, ExprItems> leadingInteger(ExprItems list) {
  if (!list.empty() && list[0].Type == ExprType::Integer) {
    return {Int32{list[0].Value}, list.From(1)};
  }
  return {Int32{1}, list};
}

}  // namespace

CoeffFactorPair factor3(const Memory& m, Expr x) {
  const FactorPair f = factor2(m, x);
  const auto [c, num] = leadingInteger(f.Num);
  return {c, num, f.Den};
}

CoeffFactorPair2 factor4(const Memory& m, Expr x) {
  const FactorPair f = factor2(m, x);
  const auto [cn, num] = leadingInteger(f.Num);
  const auto [cd, den] = leadingInteger(f.Den);
  return {cn, cd, num, den};
}

Lcm lcm(MemoryContext& ctx, Expr a, Expr b) {
  const CoeffFactorPair fa = factor3(ctx.Mem(), a);
  const CoeffFactorPair fb = factor3(ctx.Mem(), b);
  if (!fa.Den.empty() || !fb.Den.empty()) util::Panic("invalid argument");

  // Integer parts: the gcd is positive, the signs stay with the cofactors.
  const std::int32_t g = Abs(GCD(fa.C.V, fb.C.V));
  util::Assert(g != 0, "");
  const std::int32_t ca = fa.C.V / g, cb = fb.C.V / g;
  bool overflow = false;
  const std::int32_t cl = Mul(g, Mul(ca, cb, &overflow), &overflow);
  if (overflow) ctx.Error(ErrorType::IntegerOverflow);

  ExprBasis basis = NewExprBasis(ctx);
  Memory& m = ctx.Mem();
  auto split = [&m](Expr x) { return shiftFracPower(m, x); };
  // A canonical product may still hold one base twice, as b and b^(1/2)
  // when b is a power that the product rule does not merge with its root:
  // the exponents of such a base add up.
  auto add = [&overflow](std::span<const Frac64> exponents) { return AddFL(exponents, &overflow); };
  std::array<vector<Frac64>, 2> both{vectorize(fa.Num, basis, split, nullptr, add),
                                     vectorize(fb.Num, basis, split, nullptr, add)};
  vector<Frac64>& va = both[0];
  vector<Frac64>& vb = both[1];
  if (overflow) ctx.Error(ErrorType::IntegerOverflow);

  // Common bases: the larger exponent into L, the smaller one taken from both.
  // (The bases in common are found before the exponents change.)
  boost::container::small_vector<std::pair<Frac64, Expr>, 8> l;
  boost::container::small_vector<char, 16> commonA(va.bases.size(), 0), commonB(vb.bases.size(), 0);
  // Both vectors are ascending, as vectorize makes them: their common bases,
  // ascending, come out of one merge walk.
  util::Assert(
      vs_detail::strictlyAscending(va.numbers()) && vs_detail::strictlyAscending(vb.numbers()), "");
  for (std::size_t i = 0, j = 0; i < va.bases.size() && j < vb.bases.size();) {
    if (va.bases[i] < vb.bases[j]) {
      ++i;
      continue;
    }
    if (vb.bases[j] < va.bases[i]) {
      ++j;
      continue;
    }
    Frac64& ea = va.coefficients[i];
    Frac64& eb = vb.coefficients[j];
    util::Assert(SgnF(ea) > 0 && SgnF(eb) > 0, "");
    l.push_back({MaxF(ea, eb), basis.get(va.bases[i])});
    const Frac64 low = MinF(ea, eb);
    ea = SubF(ea, low, &overflow);
    eb = SubF(eb, low, &overflow);
    commonA[i++] = commonB[j++] = 1;
  }
  if (overflow) ctx.Error(ErrorType::IntegerOverflow);
  for (std::size_t i = 0; i < va.bases.size(); ++i) {
    if (!commonA[i]) l.push_back({va.coefficients[i], basis.get(va.bases[i])});
  }
  for (std::size_t i = 0; i < vb.bases.size(); ++i) {
    if (!commonB[i]) l.push_back({vb.coefficients[i], basis.get(vb.bases[i])});
  }

  FewExprs factors;
  factors.reserve(l.size());
  for (const auto& [e, x] : l) factors.push_back(unshiftFracPower(m, e, x));
  const Expr lcmExpr = unshiftCoeff(ctx, Int32{cl}, ctx.MulL(SpanOf(factors)));
  // The cofactors: what is left of each operand.
  auto rest = [&](const vector<Frac64>& v, std::int32_t c) {
    FewExprs fs;
    for (std::size_t i = 0; i < v.bases.size(); ++i) {
      if (IsZeroF(v.coefficients[i])) continue;
      fs.push_back(unshiftFracPower(m, v.coefficients[i], basis.get(v.bases[i])));
    }
    return unshiftCoeff(ctx, Int32{c}, ctx.MulL(SpanOf(fs)));
  };
  return {lcmExpr, rest(va, ca), rest(vb, cb)};
}

}  // namespace ng
