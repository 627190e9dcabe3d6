/*
 * Computes sums, products, powers, inverses, determinants and vector operations on dense row-major
 * grids of decimal complex numbers. Shape requirements are asserted first; results then go into
 * the caller's span or come back as a value. The inverse and the determinant reduce a private copy
 * of the input through the shared row operations of Elimination, which works on cells it does not
 * own. The power is built from repeated products. The undefined flag is passed on to the decimal
 * operations and never read here, so no loop stops early because of it.
 */
#include "ng/linalg/complex_grid.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ng {

using df::Complex;

namespace {

void checkOut(std::span<Complex> out, int count) {
  util::Assert(out.size() == static_cast<std::size_t>(count), "invalid argument");
}

// A working square grid for the eliminations, with the row operations they
// share. Rows are swapped by moving their values.
class Elimination {
 public:
  Elimination(std::span<Complex> cells, int n) : cells_(cells), n_(n) {}

  Complex* row(int i) { return cells_.data() + i * n_; }
  Complex& at(int i, int j) { return cells_[i * n_ + j]; }
  // The two rows must differ, since std::swap_ranges needs ranges that do not overlap; both
  // eliminations test j != i first.
  void swapRows(int i, int j) { std::swap_ranges(row(i), row(i) + n_, row(j)); }
  // The first row from i on whose entry in column i is not exactly zero.
  int pivotRow(int i) {
    for (int j = i; j < n_; ++j) {
      if (!at(j, i).ExactlyZero()) return j;
    }
    return -1;
  }
  // p is taken by value on purpose: a reference to the pivot cell would change as soon as the loop
  // divided that cell, and the rest of the row would be divided by the wrong number.
  void divideRow(int i, Complex p, bool* flag) {
    for (Complex* x = row(i); x != row(i) + n_; ++x) *x = df::DivC(*x, p, flag);
  }
  // row k += row i · f
  void addMultiple(int k, int i, Complex f, bool* flag) {
    Complex* dst = row(k);
    const Complex* src = row(i);
    for (int l = 0; l < n_; ++l) dst[l] = df::AddC(dst[l], df::MulC(src[l], f, flag), flag);
  }

 private:
  std::span<Complex> cells_;
  int n_;
};

}  // namespace

void addGrid(ComplexGridRef a, ComplexGridRef b, std::span<Complex> out, bool* flag) {
  util::Assert(a.rows == b.rows && a.cols == b.cols, "invalid argument");
  checkOut(out, a.count());
  for (int i = 0; i < a.count(); ++i) out[i] = df::AddC(a.data[i], b.data[i], flag);
}

// out must not overlap a or b, because elements are written while later ones still read whole rows
// of a and columns of b.
void multiplyGrid(ComplexGridRef a, ComplexGridRef b, std::span<Complex> out, bool* flag) {
  util::Assert(a.cols == b.rows, "invalid argument");
  checkOut(out, a.rows * b.cols);
  for (int i = 0; i < a.rows; ++i) {
    for (int k = 0; k < b.cols; ++k) {
      Complex sum = df::ZeroC;
      for (int j = 0; j < a.cols; ++j)
        sum = df::AddC(sum, df::MulC(a.at(i, j), b.at(j, k), flag), flag);
      out[i * b.cols + k] = sum;
    }
  }
}

void identityGrid(int n, std::span<Complex> out) {
  checkOut(out, n * n);
  std::fill(out.begin(), out.end(), df::ZeroC);
  for (int i = 0; i < n; ++i) out[i * n + i] = df::OneC;
}

void powerGrid(ComplexGridRef a, std::uint32_t k, std::span<Complex> out, bool* flag) {
  util::Assert(a.square(), "invalid argument");
  const int n = a.rows;
  identityGrid(n, out);
  if (k == 0) return;
  if (k == 1) {
    std::copy(a.data, a.data + a.count(), out.begin());
    return;
  }
  // The base and the product are written into spare grids and swapped in,
  // so every step reads operands that it does not write.
  std::vector<Complex> work(3 * static_cast<std::size_t>(n) * n);
  const std::span<Complex> spare(work.data(), static_cast<std::size_t>(n) * n);
  std::span<Complex> base(work.data() + n * n, static_cast<std::size_t>(n) * n);
  std::span<Complex> next(work.data() + 2 * n * n, static_cast<std::size_t>(n) * n);
  std::copy(a.data, a.data + a.count(), base.begin());
  // Squaring at the start of a pass, not at its end, means no square past the highest set bit is
  // computed. For k = 5 (binary 101) out becomes a, base goes to a^2 and then a^4, and out ends as
  // a · a^4.
  for (bool first = true; k > 0; first = false, k >>= 1) {
    if (!first) {
      multiplyGrid(gridRef(base, n, n), gridRef(base, n, n), next, flag);
      // Only the two views change places; no cell is copied. The result must end in the caller's
      // storage, so out is copied back from spare instead.
      std::swap(base, next);
    }
    if (k & 1) {
      multiplyGrid(gridRef(out, n, n), gridRef(base, n, n), spare, flag);
      std::copy(spare.begin(), spare.end(), out.begin());
    }
  }
}

// Every row operation on c is repeated on d, so while c is turned into the identity, d turns from
// the identity into the inverse. For [[0, 2], [1, 0]] the swap gives c = [[1, 0], [0, 2]] and d =
// [[0, 1], [1, 0]]; dividing row 1 by 2 leaves d = [[0, 1], [0.5, 0]].
bool inverseGrid(ComplexGridRef a, std::span<Complex> out, bool* flag) {
  util::Assert(a.square(), "invalid argument");
  const int n = a.rows;
  std::vector<Complex> work(a.data, a.data + a.count());
  Elimination c(work, n);
  identityGrid(n, out);
  Elimination d(out, n);
  for (int i = 0; i < n; ++i) {
    const int j = c.pivotRow(i);
    if (j < 0) return false;
    if (j != i) {
      c.swapRows(i, j);
      d.swapRows(i, j);
    }
    // The pivot is saved because dividing c's row overwrites it, and d's row still needs the same
    // divisor.
    const Complex p = c.at(i, i);
    c.divideRow(i, p, flag);
    d.divideRow(i, p, flag);
    for (int k = 0; k < n; ++k) {
      if (k == i) continue;
      const Complex f = df::NegateC(c.at(k, i));
      if (f.ExactlyZero()) continue;
      c.addMultiple(k, i, f, flag);
      d.addMultiple(k, i, f, flag);
    }
  }
  return true;
}

// d collects the pivots and the signs of the swaps. For [[0, 2], [3, 4]] the swap makes it -1, the
// pivot 3 makes it -3 and the pivot 2 makes it -6.
Complex determinantGrid(ComplexGridRef a, bool* flag) {
  util::Assert(a.square(), "invalid argument");
  const int n = a.rows;
  std::vector<Complex> work(a.data, a.data + a.count());
  Elimination c(work, n);
  Complex d = df::OneC;
  for (int i = 0; i < n; ++i) {
    const int j = c.pivotRow(i);
    if (j < 0) return df::ZeroC;
    if (j != i) {
      c.swapRows(i, j);
      d = df::NegateC(d);
    }
    const Complex p = c.at(i, i);
    c.divideRow(i, p, flag);
    d = df::MulC(d, p, flag);
    // Clearing below the pivot is enough here: the determinant of a triangular grid is the product
    // of its pivots.
    for (int k = i + 1; k < n; ++k) {
      const Complex f = df::NegateC(c.at(k, i));
      if (!f.ExactlyZero()) c.addMultiple(k, i, f, flag);
    }
  }
  return d;
}

Complex traceGrid(ComplexGridRef a, bool* flag) {
  util::Assert(a.square(), "invalid argument");
  Complex sum = df::ZeroC;
  for (int i = 0; i < a.rows; ++i) sum = df::AddC(sum, a.at(i, i), flag);
  return sum;
}

// out has a.rows columns, hence the stride in its index. It must not share cells with a, which is
// still being read.
void conjugateTransposeGrid(ComplexGridRef a, std::span<Complex> out) {
  checkOut(out, a.count());
  for (int j = 0; j < a.rows; ++j) {
    for (int k = 0; k < a.cols; ++k) out[k * a.rows + j] = df::Conj(a.at(j, k));
  }
}

df::Real euclidNormGrid(ComplexGridRef a, bool* flag) {
  df::Real sum = df::Zero;
  for (int i = 0; i < a.count(); ++i) {
    const Complex x = a.data[i];
    sum = df::Add(sum, df::Re(df::MulC(x, df::Conj(x), flag)), flag);
  }
  return df::Sqrt(sum, flag);
}

Complex dotGrid(ComplexGridRef a, ComplexGridRef b, bool* flag) {
  util::Assert(a.cols == 1 && b.cols == 1 && a.rows == b.rows, "invalid argument");
  Complex sum = df::ZeroC;
  for (int i = 0; i < a.rows; ++i) sum = df::AddC(sum, df::MulC(a.data[i], b.data[i], flag), flag);
  return sum;
}

void crossGrid(ComplexGridRef a, ComplexGridRef b, std::span<Complex> out, bool* flag) {
  util::Assert(a.rows == 3 && a.cols == 1 && b.rows == 3 && b.cols == 1, "invalid argument");
  checkOut(out, 3);
  // Row i lists p, q, r, s for the component a_p·b_q - a_r·b_s; row 1 gives a_2·b_0 - a_0·b_2.
  static constexpr int kTerms[3][4] = {{1, 2, 2, 1}, {2, 0, 0, 2}, {0, 1, 1, 0}};
  for (int i = 0; i < 3; ++i) {
    const auto [p, q, r, s] = kTerms[i];
    out[i] =
        df::SubC(df::MulC(a.data[p], b.data[q], flag), df::MulC(a.data[r], b.data[s], flag), flag);
  }
}

}  // namespace ng
