#include "ng/display/display.h"

#include <array>
#include <span>
#include <vector>

#include "ng/simplify/coefficients.h"
#include "ng/simplify/expand.h"
#include "ng/simplify/expr_basis.h"
#include "ng/simplify/power_split.h"
#include "ng/simplify/simplify.h"
#include "ng/store/coeff_split.h"
#include "ng/store/int32.h"
#include "ng/store/operand_buffer.h"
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

}  // namespace

Expr Display(MemoryContext& ctx, Expr x) {
  return displayR(ctx, x, Expr::Integer(0));
}

Expr displayR(MemoryContext& ctx, Expr x, Expr p) {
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
  return display(ctx, x, p);
}

Expr display(MemoryContext& ctx, Expr x, Expr p) {
  if (x.Type == ExprType::Div) {
    const auto [n, d] = ctx->Take2(x);
    Expr distributed = n;
    distribute(ctx, distributed);
    if (distributed.Type == ExprType::Add) {
      const std::vector<Expr> terms = ctx->List(distributed).ToVector();
      const auto [split, ok] = displayDivL(ctx, terms, d);
      if (ok) return ctx.AddL(split);
    }
    return displayDiv(ctx, x);
  }
  if (x.Type == ExprType::Mul) return displayMul(ctx, x, p);
  return x;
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
  std::vector<Expr> out;
  out.reserve(terms.size());
  for (const Expr t : terms) {
    out.push_back(displayR(ctx, Simplify(ctx, ctx.Div(t, d)), Expr::Integer(0)));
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
