#pragma once
// Shapes of matrix-valued expressions, and the rebuilds of the scalar and
// power splits of matrices (shiftScalar, shiftMatrixPower in
// ng/simplify/coefficients.h) that need them: a zero coefficient becomes the zero
// matrix, a zero exponent the identity, of the operand's shape.
//
// Shapes and element classes come from a literal itself or from range
// inference under the symbol table's ranges. An expression without a matrix
// range (inconsistent input, which range inference reports) has no shape:
// the rebuilds then keep the raw node (0·M, M^0), which means the same, and
// rules that need a fact not known do not apply; nothing stops.

#include <optional>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

struct MatrixShape {
  int Rows = 0;
  int Cols = 0;
  bool Square() const { return Rows == Cols; }
  friend bool operator==(MatrixShape, MatrixShape) = default;
};

// (rows, cols) of x when known.
std::optional<MatrixShape> matrixShape(MemoryContext& ctx, Expr x);
// Whether x is known to be a column vector.
bool knownColumnVector(MemoryContext& ctx, Expr x);
// Whether every element of x is known to be real.
bool knownRealMatrix(MemoryContext& ctx, Expr x);
// Whether x is known to be a scalar. Ranges count a 1 × 1 matrix, a row
// times a column, as its element: such a product, and what it evaluates to,
// is a scalar wherever it stands.
bool knownScalar(MemoryContext& ctx, Expr x);

// c·r: the zero matrix of r's shape for c = 0, r for c = 1, else the raw
// scalar multiple.
Expr unshiftScalar(MemoryContext& ctx, Expr c, Expr r);
// r^e: the identity of r's shape for e = 0 (r square), r for e = 1, else the
// raw matrix power.
Expr unshiftMatrixPower(MemoryContext& ctx, Expr e, Expr r);

// The zero matrix and the identity of x's shape, when it is known (and, for
// the identity, square).
std::optional<Expr> zeroMatrixLike(MemoryContext& ctx, Expr x);
std::optional<Expr> identityLike(MemoryContext& ctx, Expr x);

}  // namespace ng
