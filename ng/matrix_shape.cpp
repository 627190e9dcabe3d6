/*
 * Derives the row and column counts of a matrix expression from its structure, without evaluating
 * it, and uses them to fold trivial scalar factors and powers. matrixShape recurses through
 * operands and gives nullopt when the shape cannot be told. The zero and identity builders pass
 * that on, and the unshift functions then build the ordinary product or power node.
 */
#include "ng/matrix_shape.h"

namespace ng {

std::optional<MatrixShape> matrixShape(const MemoryContext& ctx, Expr x) {
  const Memory& m = ctx.Mem();
  switch (x.Type) {
    case ExprType::Mat: {
      const auto [rows, cols] = Memory::Size2(x);
      return MatrixShape{rows, cols};
    }
    case ExprType::SclMul:
      return matrixShape(ctx, m.Child(x, 1));
    case ExprType::MatPow:
      return matrixShape(ctx, m.Child(x, 0));
    case ExprType::MatAdd:
      // The first term with a known shape decides, so terms of unknown shape before it do no harm.
      for (const Expr t : m.List(x)) {
        if (const auto shape = matrixShape(ctx, t)) return shape;
      }
      return std::nullopt;
    case ExprType::MatMul: {
      const ExprList factors = m.List(x);
      // Only the outer factors matter: 2×3 times 3×4 gives 2×4, whatever stands between them.
      const auto first = matrixShape(ctx, factors.front());
      const auto last = matrixShape(ctx, factors.back());
      if (!first || !last) return std::nullopt;
      return MatrixShape{first->Rows, last->Cols};
    }
    case ExprType::Hrm: {
      const auto shape = matrixShape(ctx, m.Child(x, 0));
      if (!shape) return std::nullopt;
      return MatrixShape{shape->Cols, shape->Rows};
    }
    case ExprType::Crs:
      return MatrixShape{3, 1};
    default:
      return std::nullopt;
  }
}

bool knownColumnVector(const MemoryContext& ctx, Expr x) {
  const auto shape = matrixShape(ctx, x);
  // False also covers an unknown shape, so it does not prove that x is no column.
  return shape && shape->Cols == 1;
}

bool knownRealMatrix(const MemoryContext& ctx, Expr x) {
  (void)ctx;
  (void)x;
  return false;
}

std::optional<Expr> zeroMatrixLike(MemoryContext& ctx, Expr x) {
  const auto shape = matrixShape(ctx, x);
  // A literal has two elements at least.
  if (!shape || shape->Rows * shape->Cols < 2) return std::nullopt;
  return ctx.MatZero(shape->Rows, shape->Cols);
}

std::optional<Expr> identityLike(MemoryContext& ctx, Expr x) {
  const auto shape = matrixShape(ctx, x);
  if (!shape || !shape->Square() || shape->Rows < 2) return std::nullopt;
  return ctx.MatOne(shape->Rows, shape->Cols);
}

Expr unshiftScalar(MemoryContext& ctx, Expr c, Expr r) {
  if (IsOne(c)) return r;
  // Zero times a 2×3 literal becomes the 2×3 zero matrix; with no usable shape the product stays.
  if (IsZero(c)) {
    if (const auto zero = zeroMatrixLike(ctx, r)) return *zero;
  }
  return ctx->SclMul(c, r);
}

Expr unshiftMatrixPower(MemoryContext& ctx, Expr e, Expr r) {
  if (IsOne(e)) return r;
  if (IsZero(e)) {
    if (const auto one = identityLike(ctx, r)) return *one;
  }
  return ctx->MatPow(r, e);
}

}  // namespace ng
