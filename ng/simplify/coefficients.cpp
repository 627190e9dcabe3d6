/*
 * Splits expressions into a number and a rest, and multiplies such pairs back together, so that
 * callers can do arithmetic on the numbers alone. The fraction, sign and list forms of the
 * coefficient split build on shiftCoeff, and unshiftFracCoeff and negatedByCoeff rebuild through
 * unshiftCoeff. The list folds report overflow by a flag, which the caller must test before using
 * the products.
 */
#include "ng/simplify/coefficients.h"

#include "ng/store/num_quotient.h"
#include "util/panic.h"

namespace ng {

Expr unshiftCoeff(MemoryContext& ctx, Int32 c, Expr r) {
  if (c.V == 0) return Expr::Integer(0);
  if (c.V == 1) return r;
  const Expr k = Expr::Integer(c.V);
  if (r.Type == ExprType::Integer) {
    util::Assert(r.Value == 1, "");
    return k;
  }
  if (r.Type == ExprType::Mul) {
    const ExprList factors = ctx->List(r);
    util::Assert(factors[0].Type != ExprType::Integer, "");
    FewExprs all;
    all.reserve(factors.size() + 1);
    all.push_back(k);
    // Splices the factors in after k: 3 and x*y give one product of 3, x and y, not a product
    // inside a product.
    for (const Expr f : factors) all.push_back(f);
    return ctx.MulL(SpanOf(all));
  }
  const Expr pair[] = {k, r};
  return ctx.MulL(pair);
}

Expr coeffTimesFactors(MemoryContext& ctx, Expr k, std::span<const Expr> factors) {
  if (IsOne(k)) {
    if (factors.empty()) return k;
    if (factors.size() == 1) return factors[0];
    return ctx.MulL(factors);
  }
  FewExprs all;
  all.reserve(factors.size() + 1);
  all.push_back(k);
  all.insert(all.end(), factors.begin(), factors.end());
  return ctx.MulL(SpanOf(all));
}

std::pair<Frac64, Expr> shiftFracCoeff(Memory& m, Expr x) {
  if (x.Type != ExprType::Div) {
    const auto [c, r] = shiftCoeff(m, x);
    return {IntF(c.V), r};
  }
  const auto [n, d] = m.Take2(x);
  const auto [a, rn] = shiftCoeff(m, n);
  const auto [b, rd] = shiftCoeff(m, d);
  // For 6x/(4y) the splits are (6, x) and (4, y), giving 3/2 and x/y; for 6x/4 the denominator's
  // rest is 1 and x is returned alone.
  const Frac64 f = ReduceF(a.V, b.V);
  if (IsOne(rd)) return {f, rn};
  return {f, m.Div(rn, rd)};
}

Expr unshiftFracCoeff(MemoryContext& ctx, Frac64 c, Expr r) {
  const auto [p, q] = Unpack(c);
  if (r.Type == ExprType::Div) {
    const auto [n, d] = ctx->Take2(r);
    const Expr num = unshiftCoeff(ctx, Int32{p}, n);
    return ctx.Div(num, q == 1 ? d : unshiftCoeff(ctx, Int32{q}, d));
  }
  const Expr num = unshiftCoeff(ctx, Int32{p}, r);
  return q == 1 ? num : ctx.Div(num, Expr::Integer(q));
}

std::pair<Expr, Expr> shiftScalar(const Memory& m, Expr x) {
  if (x.Type != ExprType::SclMul) return {Expr::Integer(1), x};
  const auto [s, mat] = m.Take2(x);
  return {s, mat};
}

std::pair<Expr, Expr> shiftMatrixPower(const Memory& m, Expr x) {
  if (x.Type != ExprType::MatPow) return {Expr::Integer(1), x};
  const auto [mat, e] = m.Take2(x);
  return {e, mat};
}

CoeffRests shiftAllCoeff(const Memory& m, std::span<const Expr> list, bool* overflow) {
  CoeffRests out;
  out.Rests.reserve(list.size());
  for (const Expr x : list) {
    // A number leaves no rest, so Rests can be shorter than the list: 2, 3x and y give C = 6 and
    // the rests x and y.
    if (x.Type == ExprType::Integer) {
      out.C.V = Mul(out.C.V, x.Value, overflow);
      continue;
    }
    const auto [c, r] = shiftCoeff(m, x);
    out.C.V = Mul(out.C.V, c.V, overflow);
    out.Rests.push_back(c.V == 1 ? x : r);
  }
  return out;
}

Expr negatedByCoeff(MemoryContext& ctx, Expr x) {
  if (x.Type == ExprType::Div) {
    const auto [n, d] = ctx->Take2(x);
    const auto [c, r] = shiftCoeff(ctx.Mem(), n);
    // Only the numerator changes sign: -3x/y splits into -3 and x and becomes 3x/y.
    return ctx.Div(unshiftCoeff(ctx, Int32{-c.V}, r), d);
  }
  const auto [c, r] = shiftCoeff(ctx.Mem(), x);
  return unshiftCoeff(ctx, Int32{-c.V}, r);
}

bool hasNegativeCoeff(MemoryContext& ctx, std::span<const Expr> list) {
  for (const Expr x : list) {
    if (hasNegativeCoeff(ctx.Mem(), x)) return true;
  }
  return false;
}

namespace {

// The base n > 0 and index q of an integer radical n^(1/q), or q = 0.
std::pair<std::int32_t, std::int32_t> integerRadical(const Memory& m, Expr x) {
  if (x.Type != ExprType::Pow) return {0, 0};
  const auto [b, y] = m.Take2(x);
  // Radicals of one index multiply under a common root only for positive bases: (-1)^(1/2) times
  // itself is -1, not 1^(1/2).
  if (b.Type != ExprType::Integer || b.Value <= 0) return {0, 0};
  const NumQuotient f = unDivNum(m, y);
  if (!f.Ok) return {0, 0};
  util::Assert(f.P == 1, "");
  return {b.Value, f.Q};
}

}  // namespace

RootGroups shiftAllRootNum(const Memory& m, std::span<const Expr> list, bool* overflow) {
  // Most lists hold no two radicals: they are returned whole, copied once.
  int radicals = 0;
  for (const Expr x : list) radicals += integerRadical(m, x).second != 0;
  if (radicals < 2) return RootGroups{{}, {list.begin(), list.end()}};
  RootGroups out;
  out.Others.reserve(list.size() - radicals);
  for (const Expr x : list) {
    const auto [n, q] = integerRadical(m, x);
    if (q == 0) {
      out.Others.push_back(x);
      continue;
    }
    // Finds the group of index q or the place that keeps the indices ascending. A new group starts
    // from 1, so the multiplication below serves both cases: 2^(1/2), 5^(1/3) and 3^(1/2) give (2,
    // 6) and (3, 5).
    auto it = out.Groups.begin();
    while (it != out.Groups.end() && it->first < q) ++it;
    if (it == out.Groups.end() || it->first != q) it = out.Groups.insert(it, {q, Int32{1}});
    it->second.V = Mul(it->second.V, n, overflow);
  }
  return out;
}

}  // namespace ng
