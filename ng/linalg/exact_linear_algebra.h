#pragma once
// Exact products, inverses and determinants of explicit matrices (at most
// 10 × 10), for the simplifier's matrix rules. Every entry computed is
// simplified at once, which keeps entries small during elimination and the
// results exact.
//
// Only the integer literal 0 counts as zero: an entry that would vanish only
// after a rewrite the simplifier does not make is a usable pivot. The
// eliminations take the first row whose entry is not the literal 0, with no
// further pivot choice. Engine errors of the simplification (an overflow, a
// division by zero found inside an entry, too many terms) pass through.
//
// A matrix of rational numbers only is computed in integers of any size
// instead (ng/linalg/rational_linear_algebra.h): an entry of the result that
// leaves 32 bits fails with error 2, an intermediate never does. The
// determinant and the inverse of any other matrix of scalars are expanded
// as polynomials (ng/linalg/polynomial_determinant.h and
// polynomial_inverse.h), without dividing by a pivot.

#include <cstdint>
#include <optional>

#include "ng/linalg/expr_grid.h"
#include "ng/simplify/simplify.h"
#include "ng/store/expr.h"

namespace ng {

// The simplification applied to every computed entry: the simplifier's,
// unless a caller brings its own.
using ElementSimplify = Expr (*)(MemoryContext& run, Expr x);

// a · b: a's rows, b's columns; entry (i, j) is the simplified sum of the
// products a(i, l) · b(l, j) over b's rows. a's rows must be as long as b
// has rows.
ExprGrid matrixMultiply(MemoryContext& run, const ExprGrid& a, const ExprGrid& b,
                        ElementSimplify simplify = Simplify);

// The inverse, or none when a is singular. Entries that read as polynomials
// (ng/linalg/polynomial_inverse.h) give the adjugate over the determinant,
// none when the determinant is the zero polynomial; entries that hold
// matrices, or whose expansion grows too large, Gauss-Jordan elimination
// beside the identity, none when a column has no entry other than the
// literal 0 on or below the diagonal. A non-square a is a programming error
// ("invalid argument").
std::optional<ExprGrid> matrixInverse(MemoryContext& run, const ExprGrid& a,
                                      ElementSimplify simplify = Simplify);

// a^k for a square a: squaring from the lowest bit, starting from the
// identity, with every product by matrixMultiply. A negative k goes through
// the inverse (none when a is singular): of numbers, the inverse's power; of
// other entries, the inverse of a^|k|, whose entries are one quotient each
// again (and a power too large fails as early as the positive one). k = 0
// gives the identity and |k| = 1 a itself or its inverse. The magnitude of k
// is taken unsigned, so the most negative exponent needs no negation.
std::optional<ExprGrid> matrixPower(MemoryContext& run, const ExprGrid& a, std::int32_t k,
                                    ElementSimplify simplify = Simplify);

// The determinant, left for the caller to simplify: of numbers or of
// scalars, the value or the expanded polynomial; of entries that hold
// matrices, by Gaussian elimination, the canonical product of -1 for every
// row swap and of the pivots, or the literal 0 when a column has no pivot.
// A non-square a is a programming error ("invalid argument").
Expr determinant(MemoryContext& run, const ExprGrid& a, ElementSimplify simplify = Simplify);

}  // namespace ng
