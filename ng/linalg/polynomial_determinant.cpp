#include "ng/linalg/polynomial_determinant.h"

#include "ng/linalg/atom_minors.h"
#include "ng/linalg/atom_polynomial.h"
#include "util/panic.h"

namespace ng {

std::optional<Expr> polynomialDeterminant(MemoryContext& run, const ExprGrid& a) {
  util::Assert(a.Square(), "invalid argument");
  AtomReader reader(run);
  // The rows are scaled to integer coefficients; the scale divides again.
  AtomMatrix p;
  if (!readAtomMatrix(reader, a, p)) return std::nullopt;
  const int n = a.Rows();
  const std::vector<AtomPolynomial> minors = atomMinors(run, p, n, false, false);
  return atomPolynomialExpr(run, reader, minors.back(), p.Scale);
}

}  // namespace ng
