#include "ng/linalg/rational_linear_algebra.h"

#include <gmpxx.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "ng/eval/error.h"
#include "ng/store/num_quotient.h"
#include "util/panic.h"

namespace ng {

namespace {

// p/q of an entry, q > 0.
std::pair<mpz_class, mpz_class> fraction(const Memory& m, Expr x) {
  if (x.Type == ExprType::Integer) return {mpz_class(x.Value), mpz_class(1)};
  const NumQuotient f = unDivNum(m, x);
  mpz_class p(f.P), q(f.Q);
  if (q < 0) {
    p = -p;
    q = -q;
  }
  return {p, q};
}

bool fits(const mpz_class& v) {
  return mpz_cmpabs_ui(v.get_mpz_t(), std::numeric_limits<std::int32_t>::max()) <= 0;
}

// p/q reduced as an engine number; error 2 when a part leaves 32 bits.
Expr number(MemoryContext& run, mpz_class p, mpz_class q) {
  if (q < 0) {
    p = -p;
    q = -q;
  }
  mpz_class g;
  mpz_gcd(g.get_mpz_t(), p.get_mpz_t(), q.get_mpz_t());
  if (g > 1) {
    mpz_divexact(p.get_mpz_t(), p.get_mpz_t(), g.get_mpz_t());
    mpz_divexact(q.get_mpz_t(), q.get_mpz_t(), g.get_mpz_t());
  }
  if (!fits(p) || !fits(q)) run.Error(ErrorType::IntegerOverflow);
  const Expr n = Expr::Integer(static_cast<std::int32_t>(p.get_si()));
  if (q == 1) return n;
  return run.Div(n, Expr::Integer(static_cast<std::int32_t>(q.get_si())));
}

// The matrix with each row multiplied by the least common multiple of its
// denominators: integer entries, and the multipliers.
struct scaledRows {
  int n = 0, cols = 0;
  std::vector<mpz_class> cells;
  std::vector<mpz_class> scale;
  mpz_class& at(int i, int j) { return cells[static_cast<std::size_t>(i) * cols + j]; }
};
scaledRows integerRows(const Memory& m, const ExprGrid& a, int extraCols) {
  scaledRows s;
  s.n = a.Rows();
  s.cols = a.Cols() + extraCols;
  s.cells.resize(static_cast<std::size_t>(s.n) * s.cols);
  s.scale.resize(s.n);
  std::vector<std::pair<mpz_class, mpz_class>> row(a.Cols());
  for (int i = 0; i < s.n; ++i) {
    mpz_class l = 1;
    for (int j = 0; j < a.Cols(); ++j) {
      row[j] = fraction(m, a.at(i, j));
      mpz_lcm(l.get_mpz_t(), l.get_mpz_t(), row[j].second.get_mpz_t());
    }
    for (int j = 0; j < a.Cols(); ++j) {
      mpz_divexact(s.at(i, j).get_mpz_t(), l.get_mpz_t(), row[j].second.get_mpz_t());
      s.at(i, j) *= row[j].first;
    }
    s.scale[i] = l;
  }
  return s;
}

// One fraction-free step on the rows other than the pivot row k (all of
// them, or those below it): r_ij = (p r_ij - r_ik r_kj) / previous pivot,
// each division exact, for the columns from `from` on.
void bareissStep(scaledRows& s, int k, bool all, int from, const mpz_class& previous) {
  const mpz_class p = s.at(k, k);
  mpz_class t;
  for (int i = all ? 0 : k + 1; i < s.n; ++i) {
    if (i == k) continue;
    const mpz_class f = s.at(i, k);
    for (int j = from; j < s.cols; ++j) {
      if (j == k) continue;
      mpz_class& r = s.at(i, j);
      r *= p;
      mpz_submul(r.get_mpz_t(), f.get_mpz_t(), s.at(k, j).get_mpz_t());
      mpz_divexact(r.get_mpz_t(), r.get_mpz_t(), previous.get_mpz_t());
    }
    s.at(i, k) = 0;
  }
}

// The first row from k on whose entry in column k is not 0, swapped into
// row k; false when there is none.
bool pivot(scaledRows& s, int k, int* swaps) {
  for (int j = k; j < s.n; ++j) {
    if (s.at(j, k) == 0) continue;
    if (j != k) {
      for (int c = 0; c < s.cols; ++c) std::swap(s.at(j, c), s.at(k, c));
      std::swap(s.scale[j], s.scale[k]);
      ++*swaps;
    }
    return true;
  }
  return false;
}

}  // namespace

bool rationalEntries(const Memory& m, const ExprGrid& a) {
  for (const Expr x : a.Elements()) {
    if (x.Type != ExprType::Integer && !isDivNum(m, x)) return false;
  }
  return true;
}

Expr rationalDeterminant(MemoryContext& run, const ExprGrid& a) {
  util::Assert(a.Square(), "invalid argument");
  scaledRows s = integerRows(run.Mem(), a, 0);
  int swaps = 0;
  mpz_class previous = 1;
  for (int k = 0; k < s.n; ++k) {
    if (!pivot(s, k, &swaps)) return Expr::Integer(0);
    bareissStep(s, k, false, k + 1, previous);
    previous = s.at(k, k);
  }
  // det B = det A times the row multipliers; the swaps moved them along.
  mpz_class den = 1;
  for (const mpz_class& l : s.scale) den *= l;
  return number(run, swaps % 2 == 0 ? previous : mpz_class(-previous), den);
}

std::optional<ExprGrid> rationalInverse(MemoryContext& run, const ExprGrid& a) {
  util::Assert(a.Square(), "invalid argument");
  const int n = a.Rows();
  scaledRows s = integerRows(run.Mem(), a, n);
  // The multipliers as a diagonal D beside the rows, B = D A: then
  // A^-1 = B^-1 D, and B^-1's column j takes row j's multiplier.
  const std::vector<mpz_class> scale = s.scale;
  for (int i = 0; i < n; ++i) s.at(i, n + i) = 1;
  int swaps = 0;
  mpz_class previous = 1;
  for (int k = 0; k < n; ++k) {
    if (!pivot(s, k, &swaps)) return std::nullopt;
    bareissStep(s, k, true, 0, previous);
    previous = s.at(k, k);
  }
  // Every row is now previous times the identity beside previous B^-1 (the
  // swaps exchanged rows of B and of the identity alike).
  ExprGrid out(n, n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      mpz_class p = s.at(i, n + j);
      if (p == 0) continue;
      out.at(i, j) = number(run, p * scale[j], previous);
    }
  }
  return out;
}

ExprGrid rationalMultiply(MemoryContext& run, const ExprGrid& a, const ExprGrid& b) {
  const Memory& m = run.Mem();
  ExprGrid out(a.Rows(), b.Cols());
  mpq_class sum, term;
  for (int i = 0; i < a.Rows(); ++i) {
    for (int j = 0; j < b.Cols(); ++j) {
      sum = 0;
      for (int l = 0; l < b.Rows(); ++l) {
        const auto [p, q] = fraction(m, a.at(i, l));
        const auto [r, t] = fraction(m, b.at(l, j));
        term = mpq_class(p * r, q * t);
        term.canonicalize();
        sum += term;
      }
      out.at(i, j) = number(run, sum.get_num(), sum.get_den());
    }
  }
  return out;
}

}  // namespace ng
