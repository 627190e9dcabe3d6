#include "ng/linalg/rational_linear_algebra.h"

#include <gmpxx.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <span>
#include <limits>
#include <utility>
#include <vector>

#include "ng/run/error.h"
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

// p/q reduced as engine numbers; error 2 when a part leaves 32 bits. The
// scratch integers serve every entry of a result.
class numbers {
 public:
  explicit numbers(MemoryContext& run) : run_(run) {}
  Expr operator()(const mpz_class& p0, const mpz_class& q0) {
    mpz_gcd(g_.get_mpz_t(), p0.get_mpz_t(), q0.get_mpz_t());
    if (q0 < 0) mpz_neg(g_.get_mpz_t(), g_.get_mpz_t());
    mpz_divexact(p_.get_mpz_t(), p0.get_mpz_t(), g_.get_mpz_t());
    mpz_divexact(q_.get_mpz_t(), q0.get_mpz_t(), g_.get_mpz_t());
    if (!fits(p_) || !fits(q_)) run_.Error(ErrorType::IntegerOverflow);
    const Expr n = Expr::Integer(static_cast<std::int32_t>(p_.get_si()));
    if (q_ == 1) return n;
    return run_.Div(n, Expr::Integer(static_cast<std::int32_t>(q_.get_si())));
  }

 private:
  MemoryContext& run_;
  mpz_class g_, p_, q_;
};

// The matrix with each row multiplied by the least common multiple of its
// denominators: integer entries, and the multipliers.
struct scaledRows {
  int n = 0, cols = 0;
  std::vector<mpz_class> cells;
  std::vector<mpz_class> scale;
  mpz_class& at(int i, int j) { return cells[static_cast<std::size_t>(i) * cols + j]; }
};

// The row multiplier and entries in machine integers: true when the
// multiplier stays within 32 bits, which makes every scaled entry fit 64.
bool smallRow(const Memory& m, std::span<const Expr> row, std::int64_t* scaled, std::int64_t* lcm) {
  std::int64_t l = 1;
  for (const Expr x : row) {
    if (x.Type == ExprType::Integer) continue;
    const NumQuotient f = unDivNum(m, x);
    const std::int64_t q = f.Q < 0 ? -std::int64_t{f.Q} : f.Q;
    l = l / std::gcd(l, q) * q;
    if (l > std::numeric_limits<std::int32_t>::max()) return false;
  }
  for (std::size_t j = 0; j < row.size(); ++j) {
    const Expr x = row[j];
    if (x.Type == ExprType::Integer) {
      scaled[j] = l * x.Value;
      continue;
    }
    const NumQuotient f = unDivNum(m, x);
    const std::int64_t p = f.Q < 0 ? -std::int64_t{f.P} : f.P, q = f.Q < 0 ? -std::int64_t{f.Q} : f.Q;
    scaled[j] = l / q * p;
  }
  *lcm = l;
  return true;
}

// Room for the elimination's intermediates in every cell before the first
// is written, so that the steps do not grow the cells one limb at a time:
// each is a minor of the scaled rows (at most the product of the row norms,
// Hadamard's bound) times a pivot before its exact division. Bounds too
// large to be worth it are left to growth.
void reserveCells(scaledRows& s, const std::vector<std::int64_t>& values, int valueCols) {
  double bits = 0;
  for (int i = 0; i < s.n; ++i) {
    double norm2 = 1;  // the identity's 1 beside an inverse's row
    for (int j = 0; j < valueCols; ++j) {
      const double v = static_cast<double>(values[static_cast<std::size_t>(i) * valueCols + j]);
      norm2 += v * v;
    }
    bits += 0.5 * std::log2(norm2);
  }
  const double room = 2 * bits + 2 * GMP_NUMB_BITS;
  if (room >= 4096) return;
  for (mpz_class& c : s.cells) mpz_realloc2(c.get_mpz_t(), static_cast<mp_bitcnt_t>(room));
}

// With `reserve`, cells get room for an elimination's intermediates at once.
scaledRows integerRows(const Memory& m, const ExprGrid& a, int extraCols, bool reserve) {
  scaledRows s;
  s.n = a.Rows();
  s.cols = a.Cols() + extraCols;
  s.cells.resize(static_cast<std::size_t>(s.n) * s.cols);
  s.scale.resize(s.n);
  const int cols = a.Cols();
  std::vector<std::int64_t> small(static_cast<std::size_t>(s.n) * cols), lcm(s.n);
  bool allSmall = true;
  std::vector<bool> smallRows(s.n);
  for (int i = 0; i < s.n; ++i) {
    smallRows[i] = smallRow(m, a.Row(i), &small[static_cast<std::size_t>(i) * cols], &lcm[i]);
    allSmall = allSmall && smallRows[i];
  }
  if (reserve && allSmall) reserveCells(s, small, cols);
  std::vector<std::pair<mpz_class, mpz_class>> row;
  for (int i = 0; i < s.n; ++i) {
    if (smallRows[i]) {
      for (int j = 0; j < cols; ++j) {
        mpz_set_si(s.at(i, j).get_mpz_t(), small[static_cast<std::size_t>(i) * cols + j]);
      }
      s.scale[i] = static_cast<long>(lcm[i]);
      continue;
    }
    mpz_class big = 1;
    row.resize(cols);
    for (int j = 0; j < cols; ++j) {
      row[j] = fraction(m, a.at(i, j));
      mpz_lcm(big.get_mpz_t(), big.get_mpz_t(), row[j].second.get_mpz_t());
    }
    for (int j = 0; j < cols; ++j) {
      mpz_divexact(s.at(i, j).get_mpz_t(), big.get_mpz_t(), row[j].second.get_mpz_t());
      s.at(i, j) *= row[j].first;
    }
    s.scale[i] = big;
  }
  return s;
}

// r = (p r - f c) / previous, the division exact; t is scratch, so that no
// operation writes over one of its inputs.
void bareissCell(mpz_class& r, const mpz_class& p, const mpz_class& f, const mpz_class& c,
                 const mpz_class& previous, mpz_class& t) {
  mpz_mul(t.get_mpz_t(), r.get_mpz_t(), p.get_mpz_t());
  mpz_submul(t.get_mpz_t(), f.get_mpz_t(), c.get_mpz_t());
  mpz_divexact(r.get_mpz_t(), t.get_mpz_t(), previous.get_mpz_t());
}

// One fraction-free step on the rows below the pivot row k, for the
// columns after k.
void bareissStepBelow(scaledRows& s, int k, const mpz_class& previous) {
  const mpz_class& p = s.at(k, k);
  mpz_class t;
  for (int i = k + 1; i < s.n; ++i) {
    const mpz_class& f = s.at(i, k);
    for (int j = k + 1; j < s.cols; ++j) bareissCell(s.at(i, j), p, f, s.at(k, j), previous, t);
    s.at(i, k) = 0;
  }
}

// The first row from k on whose entry in column k is not 0, or -1.
int pivotRow(scaledRows& s, int k) {
  for (int j = k; j < s.n; ++j) {
    if (s.at(j, k) != 0) return j;
  }
  return -1;
}

void swapRows(scaledRows& s, int j, int k) {
  for (int c = 0; c < s.cols; ++c) std::swap(s.at(j, c), s.at(k, c));
  std::swap(s.scale[j], s.scale[k]);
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
  scaledRows s = integerRows(run.Mem(), a, 0, false);
  int swaps = 0;
  mpz_class previous = 1;
  for (int k = 0; k < s.n; ++k) {
    const int j = pivotRow(s, k);
    if (j < 0) return Expr::Integer(0);
    if (j != k) {
      swapRows(s, j, k);
      ++swaps;
    }
    bareissStepBelow(s, k, previous);
    previous = s.at(k, k);
  }
  // det B = det A times the row multipliers; the swaps moved them along.
  mpz_class den = 1;
  for (const mpz_class& l : s.scale) den *= l;
  return numbers(run)(swaps % 2 == 0 ? previous : mpz_class(-previous), den);
}

std::optional<ExprGrid> rationalInverse(MemoryContext& run, const ExprGrid& a) {
  util::Assert(a.Square(), "invalid argument");
  const int n = a.Rows();
  scaledRows s = integerRows(run.Mem(), a, n, true);
  // The multipliers as a diagonal D beside the rows, B = D A: then
  // A^-1 = B^-1 D, and B^-1's column j takes row j's multiplier.
  const std::vector<mpz_class> scale = s.scale;
  // Fraction-free Gauss-Jordan beside the identity leaves two kinds of
  // cells that need no arithmetic. A cleared column keeps its zeros off the
  // diagonal, and its diagonal is never read again. A column of the
  // identity that no step has mixed yet is zero but for its unit, which
  // each step multiplies by the pivot and divides by the previous one: the
  // unit is the previous pivot when its row becomes the pivot row, and the
  // column joins the elimination then. `unitRow` follows those rows through
  // the swaps; the cells of such a column stay 0 until it joins.
  std::vector<int> unitRow(n);
  std::vector<int> mixed;
  mixed.reserve(n);
  for (int c = 0; c < n; ++c) unitRow[c] = c;
  mpz_class previous = 1, t;
  for (int k = 0; k < n; ++k) {
    const int j = pivotRow(s, k);
    if (j < 0) return std::nullopt;
    if (j != k) {
      swapRows(s, j, k);
      for (int& r : unitRow) r = r == j ? k : r == k ? j : r;
    }
    for (int c = 0; c < n; ++c) {
      if (unitRow[c] != k) continue;
      s.at(k, n + c) = previous;
      mixed.push_back(n + c);
      unitRow[c] = -1;
    }
    const mpz_class& p = s.at(k, k);
    for (int i = 0; i < n; ++i) {
      if (i == k) continue;
      const mpz_class& f = s.at(i, k);
      for (int l = k + 1; l < n; ++l) bareissCell(s.at(i, l), p, f, s.at(k, l), previous, t);
      for (const int l : mixed) bareissCell(s.at(i, l), p, f, s.at(k, l), previous, t);
      s.at(i, k) = 0;
    }
    previous = s.at(k, k);
  }
  // Every row is now previous times the identity beside previous B^-1 (the
  // swaps exchanged rows of B and of the identity alike).
  ExprGrid out(n, n);
  numbers number(run);
  mpz_class p;
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < n; ++c) {
      const mpz_class& v = s.at(i, n + c);
      if (v == 0) continue;
      mpz_mul(p.get_mpz_t(), v.get_mpz_t(), scale[c].get_mpz_t());
      out.at(i, c) = number(p, previous);
    }
  }
  return out;
}

ExprGrid rationalMultiply(MemoryContext& run, const ExprGrid& a, const ExprGrid& b) {
  const Memory& m = run.Mem();
  ExprGrid out(a.Rows(), b.Cols());
  numbers number(run);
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
      out.at(i, j) = number(sum.get_num(), sum.get_den());
    }
  }
  return out;
}

}  // namespace ng
