// Derivatives of the matrix kinds. Matrix products keep their factor order:
// (A B)' = A' B + A B', never B A'.

#include <vector>

#include "ng/calculus/diff_rules.h"
#include "ng/simplify/inspect.h"
#include "ng/store/constant_exprs.h"

namespace ng {

namespace {

// The k-term sum of products of k copies of A, the i-th of them A'.
Expr diffMatPow(const diffStep& s, Expr e, bool* out) {
  MemoryContext& ctx = s.ctx;
  const auto [A, k] = ctx->Take2(e);
  if (k.Type != ExprType::Integer || k.Value < 1) return s.formal(e, out);
  // Only a square matrix has powers; the evaluation would refuse the power
  // anyway (code 37), so refuse it before its k products are built.
  const Range r = inferRange(ctx, A);
  if (!r.IsMatrix() || r.Rows() != r.Cols()) ctx.Error1(ErrorType::RangeInconsistent, e);
  if (k.Value > Memory::kMaxOperands) ctx.Error(ErrorType::TooManyOperands);
  // k products of k factors each: refuse before building what the arena
  // cannot hold.
  const std::int64_t cells = std::int64_t{k.Value} * (k.Value + 1);
  if (cells > ctx->CellLimit() - ctx->Length()) ctx.Error(ErrorType::ArenaExhausted);
  const Expr dA = s.of(A);
  std::vector<Expr> factors(k.Value, A), terms;
  terms.reserve(k.Value);
  for (int i = 0; i < k.Value; ++i) {
    factors[i] = dA;
    terms.push_back(ctx.MatMulL(factors));
    factors[i] = A;
  }
  return ctx.MatAddL(terms);
}

// ‖A‖' = (‖A‖²)' / (2 ‖A‖) for a column A.
Expr diffNorm(const diffStep& s, Expr e) {
  MemoryContext& ctx = s.ctx;
  const Expr A = ctx->Take1(e);
  const Range r = inferRange(ctx, A);
  if (!r.IsMatrix() || r.Cols() != 1) ctx.Error1(ErrorType::NotDifferentiable, e);
  const Expr dA = s.of(A);
  Expr squared;
  if (r.Real()) {
    squared = ctx.Mul({kTwo, ctx.Dot(A, dA)});
  } else {
    const Expr left[] = {ctx->Hrm(A), dA};
    const Expr right[] = {ctx->Hrm(dA), A};
    squared = ctx.Add({ctx->MatMul(left), ctx->MatMul(right)});
  }
  return ctx.Div(squared, ctx.Mul({kTwo, e}));
}

std::vector<Expr> derivatives(const diffStep& s, ExprList list) {
  std::vector<Expr> out;
  out.reserve(list.size());
  for (const Expr x : list) out.push_back(s.of(x));
  return out;
}

}  // namespace

Expr diffMatrixKind(const diffStep& s, Expr e, bool* out) {
  MemoryContext& ctx = s.ctx;
  switch (e.Type) {
    case ExprType::Mat:
      return ctx.Mat(Memory::Size2(e).second, derivatives(s, ctx->List(e)));
    case ExprType::SclMul: {
      const auto [c, A] = ctx->Take2(e);
      const Expr dA = s.of(A);
      const Expr dc = s.of(c);
      return ctx.MatAdd({ctx->SclMul(c, dA), ctx->SclMul(dc, A)});
    }
    case ExprType::MatMul: {
      std::vector<Expr> factors = ctx->List(e).ToVector();
      const std::vector<Expr> dFactors = derivatives(s, ctx->List(e));
      std::vector<Expr> terms;
      terms.reserve(factors.size());
      for (std::size_t i = 0; i < factors.size(); ++i) {
        const Expr f = factors[i];
        factors[i] = dFactors[i];
        terms.push_back(ctx.MatMulL(factors));
        factors[i] = f;
      }
      return ctx.MatAddL(terms);
    }
    case ExprType::MatAdd:
      return ctx.MatAddL(derivatives(s, ctx->List(e)));
    case ExprType::MatPow:
      return diffMatPow(s, e, out);
    case ExprType::Hrm:
      return ctx->Hrm(s.of(ctx->Take1(e)));
    case ExprType::Norm:
      return diffNorm(s, e);
    case ExprType::Dot: {
      const auto [A, B] = ctx->Take2(e);
      const Expr dA = s.of(A);
      const Expr dB = s.of(B);
      return ctx.Add({ctx.Dot(A, dB), ctx.Dot(dA, B)});
    }
    case ExprType::Crs: {
      const auto [A, B] = ctx->Take2(e);
      const Expr dA = s.of(A);
      const Expr dB = s.of(B);
      return ctx.MatAdd({ctx.Crs(A, dB), ctx.Crs(dA, B)});
    }
    default:
      ctx.Error1(ErrorType::NotDifferentiable, e);
  }
}

}  // namespace ng
