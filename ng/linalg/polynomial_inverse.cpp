#include "ng/linalg/polynomial_inverse.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "ng/eval/error.h"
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

// --- Common factors of polynomials in one atom ------------------------------

// Coefficients by power of the one atom, the constant first; no trailing 0.
using DenseCoefficients = std::vector<std::int64_t>;

// Dense coefficients are kept for degrees up to this; beyond it no common
// factor is looked for.
constexpr std::int32_t kMaxDenseDegree = 512;

// Whether p has two terms or more, each a power of one atom (or 1) of at
// most kMaxDenseDegree; that atom. A monomial has no factor in common
// with another polynomial that the exponents shifted out do not hold.
bool inOneAtom(const AtomPolynomial& p, std::optional<std::uint32_t>& atom) {
  if (p.NonZeroTerms() < 2) return false;
  for (const AtomPolynomial::Term& t : p.Terms()) {
    if (t.Coeff == 0) continue;
    const std::span<const AtomPower> m = p.Monomial(t);
    if (m.size() > 1) return false;
    if (m.empty()) continue;
    if (exponentOfPower(m[0]) > kMaxDenseDegree) return false;
    if (atom && *atom != atomOfPower(m[0])) return false;
    atom = atomOfPower(m[0]);
  }
  return true;
}

DenseCoefficients denseOf(const AtomPolynomial& p) {
  DenseCoefficients c;
  for (const AtomPolynomial::Term& t : p.Terms()) {
    if (t.Coeff == 0) continue;
    const std::span<const AtomPower> m = p.Monomial(t);
    const auto k = static_cast<std::size_t>(m.empty() ? 0 : exponentOfPower(m[0]));
    if (c.size() <= k) c.resize(k + 1, 0);
    c[k] = polyAdd(c[k], t.Coeff);
  }
  while (!c.empty() && c.back() == 0) c.pop_back();
  return c;
}

AtomPolynomial sparseOf(const DenseCoefficients& c, std::uint32_t atom) {
  AtomPolynomial p;
  for (std::size_t k = 0; k < c.size(); ++k) {
    if (c[k] == 0) continue;
    const AtomPower f = atomPower(atom, static_cast<std::int32_t>(k));
    p.Add(k == 0 ? std::span<const AtomPower>() : std::span<const AtomPower>(&f, 1), c[k]);
  }
  return p;
}

// c divided by the gcd of its coefficients, the leading one made positive.
void makePrimitive(DenseCoefficients& c) {
  std::int64_t g = 0;
  for (const std::int64_t v : c) g = std::gcd(g, v);
  if (g == 0) return;
  if (c.back() < 0) g = -g;
  for (std::int64_t& v : c) v /= g;
}

// The pseudo-remainder of a by b (b not 0): a times the leading coefficient
// of b as often as needed, reduced below b's degree.
DenseCoefficients pseudoRemainder(DenseCoefficients a, const DenseCoefficients& b) {
  const std::int64_t lead = b.back();
  while (a.size() >= b.size() && !a.empty()) {
    const std::int64_t top = a.back();
    const std::size_t shift = a.size() - b.size();
    for (std::int64_t& v : a) v = polyMul(v, lead);
    for (std::size_t k = 0; k < b.size(); ++k) {
      a[shift + k] = polyAdd(a[shift + k], -polyMul(top, b[k]));
    }
    while (!a.empty() && a.back() == 0) a.pop_back();
  }
  return a;
}

// The primitive greatest common divisor, by primitive remainder sequences.
DenseCoefficients primitiveGcd(DenseCoefficients a, DenseCoefficients b) {
  makePrimitive(a);
  makePrimitive(b);
  if (a.size() < b.size()) std::swap(a, b);
  while (!b.empty()) {
    DenseCoefficients r = pseudoRemainder(a, b);
    makePrimitive(r);
    a = std::move(b);
    b = std::move(r);
  }
  return a;
}

// a / g, g primitive and dividing a.
DenseCoefficients exactQuotient(DenseCoefficients a, const DenseCoefficients& g) {
  DenseCoefficients q(a.size() - g.size() + 1, 0);
  for (std::size_t k = q.size(); k-- > 0;) {
    const std::int64_t top = a[k + g.size() - 1];
    q[k] = top / g.back();
    for (std::size_t j = 0; j < g.size(); ++j) a[k + j] = polyAdd(a[k + j], -polyMul(q[k], g[j]));
  }
  return q;
}

// num and den divided by their greatest common divisor when both are
// polynomials in one atom; as they are when that grows past 64 bits.
// Whether they changed.
bool cancelCommonFactor(AtomPolynomial& num, AtomPolynomial& den) {
  std::optional<std::uint32_t> atom;
  if (!inOneAtom(num, atom) || !inOneAtom(den, atom) || !atom) return false;
  try {
    const DenseCoefficients a = denseOf(num), b = denseOf(den);
    const DenseCoefficients g = primitiveGcd(a, b);
    if (g.size() < 2) return false;
    num = sparseOf(exactQuotient(a, g), *atom);
    den = sparseOf(exactQuotient(b, g), *atom);
    return true;
  } catch (const Error& e) {
    if (e.Type != ErrorType::IntegerOverflow) throw;
    return false;
  }
}

// num / den with the factors they share taken out (monomials, integers, and
// for polynomials in one atom any common factor), and the atoms' negative
// exponents cleared from both. When only an integer came out, that integer
// (den is the given one over it); else 0.
std::int64_t reduceQuotient(AtomPolynomial& num, AtomPolynomial& den, std::size_t atoms) {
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
  const bool cancelled = cancelCommonFactor(num, den);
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
  return any || cancelled ? 0 : g;
}

}  // namespace

PolynomialInverse polynomialInverse(MemoryContext& run, const ExprGrid& a,
                                    ElementSimplify simplify) {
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
  // The determinant over each integer that came out of it, simplified once
  // for all the entries over it.
  std::vector<std::pair<std::int64_t, Expr>> dets;
  const auto detOver = [&](std::int64_t g, const AtomPolynomial& den) {
    for (const auto& [k, e] : dets) {
      if (k == g) return e;
    }
    dets.emplace_back(g, simplify(run, atomPolynomialExpr(run, reader, den, 1)));
    return dets.back().second;
  };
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
      const std::int64_t g = reduceQuotient(num, den, reader.AtomCount());
      const Expr top = simplify(run, atomPolynomialExpr(run, reader, num, 1));
      const AtomPolynomial::Term* single = den.Single();
      if (single != nullptr && single->Size == 0 && single->Coeff == 1) {
        inverse.at(i, j) = top;
        continue;
      }
      const Expr bottom = g != 0 ? detOver(g, den)
                                 : simplify(run, atomPolynomialExpr(run, reader, den, 1));
      inverse.at(i, j) = simplify(run, run.Div(top, bottom));
    }
  }
  out.Inverse = std::move(inverse);
  return out;
}

}  // namespace ng
