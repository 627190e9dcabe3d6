#pragma once
// The determinant of an explicit matrix whose entries are not all numbers,
// computed as a polynomial: each entry is read as a polynomial with rational
// coefficients in atoms (symbols, and any other scalar expression that is
// not a sum, a product, a quotient or an integer power), and the
// determinant is expanded by minors, the minors of the lower rows shared
// (2^n of them at most) and no division made. The result is the expanded
// polynomial, with no quotient over a minor of the matrix: it stays right
// wherever values make such a minor vanish.
//
// Coefficients are exact in 64 bits; one that leaves them, or a result
// coefficient that leaves 32, fails with error 2. A minor, or the result,
// of more terms than a sum holds fails with error 1.

#include <optional>

#include "ng/linalg/expr_grid.h"
#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// The determinant of a square matrix as a raw sum of products of numbers and
// powers of atoms, left for the caller to simplify; none when an atom is a
// matrix (products of matrices do not commute).
std::optional<Expr> polynomialDeterminant(MemoryContext& run, const ExprGrid& a);

}  // namespace ng
