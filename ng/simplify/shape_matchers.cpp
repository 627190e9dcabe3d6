/*
 * Matches sums and products by node kind and operands, and hands back the pieces with a flag that
 * is false when the shape does not fit. The two sum matchers split the coefficient off a term
 * before testing what is left. Both logarithm searches run one shared pass over the factor list,
 * differing in the kind and the test they give it.
 */
#include "ng/simplify/shape_matchers.h"

#include <vector>

#include "ng/simplify/factor_lists.h"
#include "ng/store/coeff_split.h"
#include "ng/store/matchers.h"
#include "ng/store/structural_order.h"
#include "util/panic.h"

namespace ng {

namespace {

// An integer literal (false), or an integer times the square root of one
// (true); none for anything else.
std::pair<bool, bool> numOrSqrtOfNum(const Memory& m, Expr t) {
  if (t.Type == ExprType::Integer) return {true, false};
  // For 3*2^(1/2) the coefficient 3 is split off and the radicand 2 is an integer, so the term
  // counts as a root.
  const Expr r = shiftCoeff(m, t).second;
  const auto [radicand, ok] = MatchSqrt(m, r);
  if (ok && radicand.Type == ExprType::Integer) return {true, true};
  return {false, false};
}

}  // namespace

TermPair unAddNumSqrtPair(const Memory& m, Expr x) {
  if (x.Type != ExprType::Add || x.Size != 2) return {};
  const auto [u, v] = m.Take2(x);
  const auto [uOk, uRoot] = numOrSqrtOfNum(m, u);
  const auto [vOk, vRoot] = numOrSqrtOfNum(m, v);
  // Two plain integers are refused: 1 + 2^(1/2) passes, 1 + 2 does not.
  if (!uOk || !vOk || !(uRoot || vRoot)) return {};
  return {u, v, true};
}

std::pair<Expr, bool> matchOneMinusSquare(const Memory& m, Expr x) {
  if (x.Type != ExprType::Add || x.Size != 2) return {Expr::Integer(0), false};
  const auto [one, t] = m.Take2(x);
  // Only the first operand is tried as the 1, so a sum stored with the square first does not
  // match.
  if (!IsOne(one)) return {Expr::Integer(0), false};
  const auto [c, r] = shiftCoeff(m, t);
  if (c.V != -1 || r.Type != ExprType::Pow) return {Expr::Integer(0), false};
  const auto [y, e] = m.Take2(r);
  if (e.Type != ExprType::Integer || e.Value != 2) return {Expr::Integer(0), false};
  return {y, true};
}

Expr switchSineCosine(Expr x) {
  // The flags start at 0, so a simplified mark on x is not carried over to the new node.
  if (x.Type == ExprType::Sin) return Expr{ExprType::Cos, 0, 0, x.Value};
  if (x.Type == ExprType::Cos) return Expr{ExprType::Sin, 0, 0, x.Value};
  util::Panic("invalid argument");
}

namespace {

// The only factor of x of the kind that the test accepts, its operand, and
// the product of the others.
template <class Test>
LogFactor extractOnly1(MemoryContext& ctx, Expr x, ExprType kind, Test&& accept) {
  const std::vector<Expr> factors = factor1(ctx, x);
  int at = -1;
  for (int i = 0; i < static_cast<int>(factors.size()); ++i) {
    if (factors[i].Type != kind || !accept(factors[i])) continue;
    // A second accepted factor makes the choice ambiguous, so nothing is extracted.
    if (at >= 0) return {};
    at = i;
  }
  if (at < 0) return {};
  std::vector<Expr> others;
  others.reserve(factors.size() - 1);
  for (int i = 0; i < static_cast<int>(factors.size()); ++i) {
    if (i != at) others.push_back(factors[i]);
  }
  const Expr f = factors[at];
  // A Log keeps its base in cell 0 and its argument in cell 1; a Clog has its argument in cell 0.
  const Expr argument = ctx->Child(f, kind == ExprType::Log ? 1 : 0);
  return {argument, ctx.MulL(others), true};
}

}  // namespace

LogFactor extractOnly1Log(MemoryContext& ctx, Expr b, Expr x) {
  // A logarithm to another base is not accepted, so it stays among the other factors.
  return extractOnly1(ctx, x, ExprType::Log,
                      [&](Expr f) { return Equal(ctx.Mem(), ctx->Child(f, 0), b); });
}

LogFactor extractOnly1Clog(MemoryContext& ctx, Expr x) {
  return extractOnly1(ctx, x, ExprType::Clog, [](Expr) { return true; });
}

}  // namespace ng
