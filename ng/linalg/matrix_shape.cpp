/*
 * Works out the shape and element class of an expression, then uses them to rebuild scalar
 * multiples and matrix powers. The shape of a literal is read from its node, while other
 * expressions go through range inference. The two rebuild functions fold a coefficient or exponent
 * of one or zero and otherwise build the raw node.
 */
#include "ng/linalg/matrix_shape.h"

#include "ng/simplify/inspect.h"

namespace ng {

std::optional<MatrixShape> matrixShape(MemoryContext& ctx, Expr x) {
  if (x.Type == ExprType::Mat) {
    const auto [rows, cols] = Memory::Size2(x);
    return MatrixShape{rows, cols};
  }
  // An inconsistent expression has the invalid range: no shape.
  const Range r = inferRange(ctx, x);
  if (!r.IsMatrix()) return std::nullopt;
  return MatrixShape{r.Rows(), r.Cols()};
}

bool knownColumnVector(MemoryContext& ctx, Expr x) {
  const auto shape = matrixShape(ctx, x);
  return shape && shape->Cols == 1;
}

bool knownRealMatrix(MemoryContext& ctx, Expr x) {
  const Range r = inferRange(ctx, x);
  return r.IsMatrix() && r.Real();
}

bool knownScalar(MemoryContext& ctx, Expr x) {
  switch (x.Type) {
    case ExprType::Integer:
      return true;
    // Kinds whose value is a matrix of two elements at least.
    case ExprType::Mat:
    case ExprType::SclMul:
    case ExprType::MatAdd:
    case ExprType::MatPow:
    case ExprType::Hrm:
    case ExprType::Crs:
    case ExprType::Vxl:
    case ExprType::VxlCrs:
    case ExprType::DotVxl:
    case ExprType::Vxl2Vec:
      return false;
    // Matrix products are decided here, since their node kind does not settle it: 1 × 3 times 3 ×
    // 1 has a scalar range.
    default:
      return inferRange(ctx, x).Scalar();
  }
}

std::optional<Expr> zeroMatrixLike(MemoryContext& ctx, Expr x) {
  const auto shape = matrixShape(ctx, x);
  // A literal has two elements at least.
  if (!shape || shape->Rows * shape->Cols < 2) return std::nullopt;
  return ctx.MatZero(shape->Rows, shape->Cols);
}

std::optional<Expr> identityLike(MemoryContext& ctx, Expr x) {
  const auto shape = matrixShape(ctx, x);
  // A 1 × 1 shape is square but is refused, so MatOne is reached from 2 × 2 upward.
  if (!shape || !shape->Square() || shape->Rows < 2) return std::nullopt;
  return ctx.MatOne(shape->Rows, shape->Cols);
}

Expr unshiftScalar(MemoryContext& ctx, Expr c, Expr r) {
  if (IsOne(c)) return r;
  if (IsZero(c)) {
    if (const auto zero = zeroMatrixLike(ctx, r)) return *zero;
  }
  // Also reached for a zero c when r has no usable shape.
  return ctx->SclMul(c, r);
}

Expr unshiftMatrixPower(MemoryContext& ctx, Expr e, Expr r) {
  if (IsOne(e)) return r;
  if (IsZero(e)) {
    if (const auto one = identityLike(ctx, r)) return *one;
  }
  // MatPow takes the base first, the reverse of this function's parameters.
  return ctx->MatPow(r, e);
}

}  // namespace ng
