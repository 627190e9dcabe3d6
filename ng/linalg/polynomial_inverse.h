#pragma once
// The inverse of an explicit matrix whose entries are not all numbers, as
// the adjugate over the determinant: entries are read as polynomials in
// atoms (ng/linalg/atom_polynomial.h), the cofactors and the determinant are
// expanded by shared minors, and each entry is one quotient of two expanded
// polynomials with their common monomial and integer factors taken out. No
// pivot divides, so no factor of a leading minor is left to cancel: wherever
// values make the determinant other than 0, putting them in gives the
// inverse of the matrix of those values.

#include <optional>

#include "ng/eval/memory_context.h"
#include "ng/linalg/exact_linear_algebra.h"
#include "ng/linalg/expr_grid.h"

namespace ng {

struct PolynomialInverse {
  // Whether the entries read as polynomials (none holds a matrix).
  bool Read = false;
  // The inverse, each entry simplified; none when the determinant is the
  // zero polynomial.
  std::optional<ExprGrid> Inverse;
};

// Error 2 for a coefficient that leaves 64 bits during the expansion, or 32
// in an entry; error 1 for a minor of more terms than a sum holds. Errors of
// the simplification pass through.
PolynomialInverse polynomialInverse(MemoryContext& run, const ExprGrid& a,
                                    ElementSimplify simplify);

}  // namespace ng
