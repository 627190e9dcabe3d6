#pragma once
// The matrix operations of numeric evaluation on the matrix view of one
// sample (ng/values/numeric.h), in 34-digit decimal complex arithmetic
// (ng/linalg/complex_grid.h does the arithmetic).
//
// Nothing here raises an engine error. The flag is flag 0 of the
// evaluation (value not available): a shape that does not fit the operation,
// a singular matrix and every invalid decimal operation set it, and nothing
// clears it. A missing operand (no value) counts as 1 × 1 where a shape is
// asked for; it makes the sum, product, inverse, transpose and cross product
// missing without the flag, and the determinant, trace, norm and inner
// product zero. Results are new values; operands are never changed.

#include <cstdint>
#include <optional>

#include "df/complex.h"
#include "ng/values/numeric.h"

namespace ng {

using OptMatrix = std::optional<matrix>;

// Element-wise sum; equal shapes, else the flag and none.
OptMatrix matrixAdd(const OptMatrix& a, const OptMatrix& b, bool* flag);
// a · b; a's columns must equal b's rows, else the flag and none.
OptMatrix matrixMultiply(const OptMatrix& a, const OptMatrix& b, bool* flag);
// m^n of a square m: n = 1 gives m itself, n = 0 the identity, a negative n
// goes through the inverse (singular: the flag and none); a non-square m
// sets the flag. The magnitude of n is taken unsigned, so the most negative
// exponent needs no negation.
OptMatrix matrixPower(const OptMatrix& m, std::int32_t n, bool* flag);
// The Gauss-Jordan inverse; a non-square or singular m sets the flag.
OptMatrix matrixInverse(const OptMatrix& m, bool* flag);
// The determinant (zero for a missing m, none with the flag for a
// non-square one) and the trace (likewise).
std::optional<df::Complex> determinant(const OptMatrix& m, bool* flag);
std::optional<df::Complex> trace(const OptMatrix& m, bool* flag);
// The conjugate transpose; never sets the flag.
OptMatrix conjugateTranspose(const OptMatrix& m);
// The Euclidean (for a matrix: Frobenius) norm of all elements.
df::Real euclidNorm(const OptMatrix& m, bool* flag);
// Σ a_i·b_i without conjugation, of two column vectors of one length; any
// other shapes set the flag and give zero.
df::Complex dotProduct(const OptMatrix& a, const OptMatrix& b, bool* flag);
// a × b of two 3 × 1 columns; any other shapes set the flag and give none.
OptMatrix crossProduct(const OptMatrix& a, const OptMatrix& b, bool* flag);

}  // namespace ng
