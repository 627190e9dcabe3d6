#include "ng/linalg/polynomial_inverse.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <vector>

#include "ng/linalg/atom_minors.h"
#include "ng/linalg/atom_polynomial.h"
#include "util/panic.h"

namespace ng {

namespace {

// The minor of the matrix without row j and column i, by the Laplace
// expansion along the rows above j: the sum over the column sets A of j
// columns (i left out) of the upper minor of A times the lower minor of the
// other columns, signed by the pairs of columns that A and the rest take out
// of order.
AtomPolynomial minorWithout(const AtomMatrix& a, const std::vector<AtomPolynomial>& upper,
                            const std::vector<AtomPolynomial>& lower, int j, int i) {
  const int n = a.N;
  const std::uint32_t columns = ((1u << n) - 1) & ~(1u << i);
  AtomPolynomial out;
  std::vector<AtomPower> scratch;
  // Every subset of the columns, by the usual walk over a mask's subsets.
  for (std::uint32_t s = columns;; s = (s - 1) & columns) {
    if (std::popcount(s) == j) {
      const std::uint32_t rest = columns & ~s;
      const AtomPolynomial& top = upper[s];
      const AtomPolynomial& bottom = lower[rest];
      if (!top.Terms().empty() && !bottom.Terms().empty()) {
        // Pairs (c in s, d in rest) with c > d.
        int inversions = 0;
        for (std::uint32_t t = s; t != 0; t &= t - 1) {
          const int c = std::countr_zero(t);
          inversions += std::popcount(rest & ((1u << c) - 1));
        }
        out.AddProduct(top, bottom, inversions % 2 == 0 ? 1 : -1, scratch);
      }
    }
    if (s == 0) break;
  }
  return out;
}

// num / den with the monomial and integer factors they share taken out, and
// the atoms' negative exponents cleared from both.
void reduceQuotient(AtomPolynomial& num, AtomPolynomial& den, std::size_t atoms) {
  const std::vector<std::int32_t> a = num.LeastExponents(atoms), b = den.LeastExponents(atoms);
  std::vector<std::int32_t> shift(atoms, 0);
  bool any = false;
  for (std::size_t k = 0; k < atoms; ++k) {
    shift[k] = std::min(a[k], b[k]);
    any = any || shift[k] != 0;
  }
  if (any) {
    num = num.Shifted(shift);
    den = den.Shifted(shift);
  }
  std::int64_t g = std::gcd(num.Content(), den.Content());
  // The denominator's leading term, of the highest degree, is positive.
  const AtomPolynomial::Term* lead = nullptr;
  std::int64_t leadDegree = 0;
  for (const AtomPolynomial::Term& t : den.Terms()) {
    if (t.Coeff == 0) continue;
    std::int64_t degree = 0;
    for (const AtomPower f : den.Monomial(t)) degree += exponentOfPower(f);
    const auto m = den.Monomial(t);
    if (lead == nullptr || degree > leadDegree ||
        (degree == leadDegree && std::lexicographical_compare(den.Monomial(*lead).begin(),
                                                              den.Monomial(*lead).end(),
                                                              m.begin(), m.end()))) {
      lead = &t;
      leadDegree = degree;
    }
  }
  if (lead != nullptr && lead->Coeff < 0) g = -g;
  if (g != 1) {
    num.DivideExactly(g);
    den.DivideExactly(g);
  }
}

}  // namespace

PolynomialInverse polynomialInverse(MemoryContext& run, const ExprGrid& a) {
  util::Assert(a.Square(), "invalid argument");
  PolynomialInverse out;
  AtomReader reader(run);
  AtomMatrix p;
  if (!readAtomMatrix(reader, a, p)) return out;
  out.Read = true;
  const int n = a.Rows();
  const std::vector<AtomPolynomial> lower = atomMinors(run, p, n, false, true);
  const AtomPolynomial& det = lower.back();
  if (det.Zero()) return out;
  const std::vector<AtomPolynomial> upper = atomMinors(run, p, n - 1, true, true);
  // Row j of the scaled matrix is row j times its scale s_j, so the scaled
  // determinant is the scale S times the determinant, and the minor without
  // row j is S / s_j times the minor: entry (i, j) of the inverse,
  // (-1)^(i+j) minor(j, i) / det, is (-1)^(i+j) s_j minor'(j, i) / det'.
  ExprGrid inverse(n, n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      run.Mem();  // a cancelled run stops here
      AtomPolynomial num = minorWithout(p, upper, lower, j, i);
      if (num.Zero()) continue;
      const std::int64_t s = p.RowScale[static_cast<std::size_t>(j)];
      num.Scale((i + j) % 2 == 0 ? s : -s);
      AtomPolynomial den = det;
      reduceQuotient(num, den, reader.AtomCount());
      const Expr top = atomPolynomialExpr(run, reader, num, 1);
      const AtomPolynomial::Term* single = den.Single();
      if (single != nullptr && single->Size == 0 && single->Coeff == 1) {
        inverse.at(i, j) = top;
      } else {
        inverse.at(i, j) = run.Div(top, atomPolynomialExpr(run, reader, den, 1));
      }
    }
  }
  out.Inverse = std::move(inverse);
  return out;
}

}  // namespace ng
