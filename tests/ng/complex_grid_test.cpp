/*
 * Checks dense complex matrix and vector operations at the precision of df::Complex. Grids are
 * flat vectors stored row by row, with vectors passed as n x 1 grids, and array results go into a
 * vector the caller has already sized. A table of reference matrices is compared within a
 * tolerance through Near, while small cases worked by hand are mostly compared exactly through
 * Same. Invalid arithmetic is reported through a bool flag, which most tests pass through several
 * calls and check at the end.
 */
#include "ng/linalg/complex_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "df/complex.h"
#include "df/text.h"
#include "ng/complex_grid_table.h"

namespace ng {
namespace {

using df::Complex;
using testing::ComplexText;
using testing::GridCase;

// The values given here are integers or 0.5, which a double holds exactly, so they can serve in
// exact comparisons.
Complex C(double re, double im = 0) {
  return Complex{df::Decimal(re), df::Decimal(im)};
}
// Table values stay text until loaded, because a double literal would drop digits beyond its own
// precision.
Complex Load(const ComplexText& t) {
  return Complex{df::MustLoad(t.re), df::MustLoad(t.im)};
}
std::vector<Complex> Load(const ComplexText* texts, int count) {
  std::vector<Complex> out;
  for (int i = 0; i < count; ++i) out.push_back(Load(texts[i]));
  return out;
}

bool Same(const Complex& a, const Complex& b) {
  return df::ExactlyEqual(a.X, b.X) && df::ExactlyEqual(a.Y, b.Y);
}

// Every element within 1e-30 of the largest expected modulus.
::testing::AssertionResult Near(const std::vector<Complex>& got, const std::vector<Complex>& want) {
  // Checked first, since the loop indexes want by the positions of got.
  if (got.size() != want.size()) return ::testing::AssertionFailure() << "size " << got.size();
  df::Real scale = df::Zero, worst = df::Zero;
  std::size_t at = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    // The bound is absolute and shared: if the largest expected modulus is 100, each element may
    // be off by 1e-28, even one expected to be zero. If all expected values are zero, the bound is
    // zero as well.
    df::SetMax(&scale, df::AbsC(want[i], nullptr));
    const df::Real err = df::AbsC(df::SubC(got[i], want[i], nullptr), nullptr);
    // An error that is not Good is recorded even when Greater does not rank it above worst; the
    // check of worst.Good() below then refuses it.
    if (df::Greater(err, worst) || !err.Good()) {
      worst = err;
      at = i;
    }
  }
  const df::Real bound = df::Mul(scale, df::MustLoad("1E-30"), nullptr);
  if (worst.Good() && df::LessEqual(worst, bound)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "element " << at << ": " << got[at] << " for " << want[at]
                                       << " (error " << worst << ")";
}
::testing::AssertionResult Near(const Complex& got, const Complex& want) {
  // With one element the scale is its own modulus, so this is a plain relative error of 1e-30.
  return Near(std::vector<Complex>{got}, std::vector<Complex>{want});
}

ComplexGridRef Ref(const std::vector<Complex>& v, int rows, int cols) {
  return gridRef(v, rows, cols);
}

class GridTable : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridTable, MatchesMpmath) {
  const GridCase& c = GetParam();
  const int n = c.n, nn = n * n;
  const std::vector<Complex> a = Load(c.a, nn), b = Load(c.b, nn);
  // The order is determinant, trace, norm. The trace is held to exact equality, the other two to
  // the tolerance of Near.
  const std::vector<Complex> scalars = Load(c.scalars, 3);
  bool flag = false;
  std::vector<Complex> out(nn);

  multiplyGrid(Ref(a, n, n), Ref(b, n, n), out, &flag);
  EXPECT_TRUE(Near(out, Load(c.product, nn))) << "product";
  ASSERT_TRUE(inverseGrid(Ref(a, n, n), out, &flag));
  EXPECT_TRUE(Near(out, Load(c.inverse, nn))) << "inverse";
  powerGrid(Ref(a, n, n), 5, out, &flag);
  EXPECT_TRUE(Near(out, Load(c.power5, nn))) << "power 5";
  // powerGrid takes only the magnitude of an exponent, so power -2 is the square of the inverse.
  // The inverse gets its own vector because out receives the square.
  std::vector<Complex> inverse(nn);
  ASSERT_TRUE(inverseGrid(Ref(a, n, n), inverse, &flag));
  powerGrid(Ref(inverse, n, n), 2, out, &flag);
  EXPECT_TRUE(Near(out, Load(c.powerMinus2, nn))) << "power -2";
  EXPECT_TRUE(Near(determinantGrid(Ref(a, n, n), &flag), scalars[0])) << "determinant";
  EXPECT_TRUE(Same(traceGrid(Ref(a, n, n), &flag), scalars[1])) << "trace";
  EXPECT_TRUE(Near(euclidNormGrid(Ref(a, n, n), &flag).Complex(), scalars[2])) << "norm";
  EXPECT_FALSE(flag);
}

INSTANTIATE_TEST_SUITE_P(Mpmath, GridTable, ::testing::ValuesIn(testing::kGridCases));

TEST(ComplexGrid, InverseSwapsRowsAndFindsSingular) {
  bool flag = false;
  // The top left element is 0, so a pivot has to come from the row below. This matrix is its own
  // inverse, which makes the input the expected result.
  const std::vector<Complex> swap = {C(0), C(1), C(1), C(0)};
  std::vector<Complex> out(4);
  ASSERT_TRUE(inverseGrid(Ref(swap, 2, 2), out, &flag));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Same(out[i], swap[i])) << i;

  // After the first column the second pivot is exactly zero with no row below.
  const std::vector<Complex> singular = {C(1), C(2), C(2), C(4)};
  // Clearing the first column leaves 4 - 2 * 2 = 0. Singularity shows only in the return value, so
  // a caller has to check it and not just the flag.
  EXPECT_FALSE(inverseGrid(Ref(singular, 2, 2), out, &flag));
  EXPECT_FALSE(flag) << "singularity is the caller's flag to set";
}

TEST(ComplexGrid, TinyPivotIsUsed) {
  // [[1E-30, 1], [0, 1]] is regular: a tolerance would call it singular.
  bool flag = false;
  const Complex tiny{df::MustLoad("1E-30"), df::Zero};
  const std::vector<Complex> a = {tiny, C(1), C(0), C(1)};
  std::vector<Complex> out(4);
  ASSERT_TRUE(inverseGrid(Ref(a, 2, 2), out, &flag));
  const Complex big{df::MustLoad("1E+30"), df::Zero};
  // The inverse of [[t, 1], [0, 1]] is [[1/t, -1/t], [0, 1]], here with t = 1E-30.
  const std::vector<Complex> want = {big, df::NegateC(big), C(0), C(1)};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Same(out[i], want[i])) << i << ": " << out[i];
  EXPECT_TRUE(Same(determinantGrid(Ref(a, 2, 2), &flag), tiny));
  EXPECT_FALSE(flag);
}

TEST(ComplexGrid, Determinants) {
  bool flag = false;
  const std::vector<Complex> swap = {C(0), C(1), C(1), C(0)};
  // 0 * 0 - 1 * 1 = -1: the row exchange has to flip the sign.
  EXPECT_TRUE(Same(determinantGrid(Ref(swap, 2, 2), &flag), C(-1)));
  // The middle column is all zeros, so no pivot exists there; the result is an exact zero and not
  // an invalid operation.
  const std::vector<Complex> zeroColumn = {C(1), C(0), C(5), C(2), C(0), C(7), C(3), C(0), C(9)};
  EXPECT_TRUE(determinantGrid(Ref(zeroColumn, 3, 3), &flag).ExactlyZero());
  EXPECT_FALSE(flag);
}

TEST(ComplexGrid, Powers) {
  bool flag = false;
  // Powers of this matrix hold Fibonacci numbers: the tenth has 89, 55, 55, 34. Power 0 must give
  // the identity.
  const std::vector<Complex> fib = {C(1), C(1), C(1), C(0)};
  std::vector<Complex> out(4);
  powerGrid(Ref(fib, 2, 2), 10, out, &flag);
  const double want[] = {89, 55, 55, 34};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Same(out[i], C(want[i]))) << i;
  powerGrid(Ref(fib, 2, 2), 0, out, &flag);
  EXPECT_TRUE(Same(out[0], C(1)) && Same(out[1], C(0)) && Same(out[2], C(0)) && Same(out[3], C(1)));
  // The magnitude of the most negative exponent, 2^31, without a negation.
  const std::vector<Complex> shear = {C(1), C(1), C(0), C(1)};
  // The nth power of [[1, 1], [0, 1]] is [[1, n], [0, 1]], so the upper right element shows the
  // exponent that was really applied.
  powerGrid(Ref(shear, 2, 2), std::uint32_t{1} << 31, out, &flag);
  EXPECT_TRUE(Same(out[1], C(2147483648.0)));
  EXPECT_TRUE(Same(out[0], C(1)) && Same(out[3], C(1)));
  EXPECT_FALSE(flag);
}

TEST(ComplexGrid, VectorProducts) {
  bool flag = false;
  const std::vector<Complex> u = {C(1), C(0, 1)};
  // 1 * 1 + i * i = 0, where conjugating one side would give 2. The norm of the same vector does
  // use the moduli, hence sqrt 2 below.
  EXPECT_TRUE(dotGrid(Ref(u, 2, 1), Ref(u, 2, 1), &flag).ExactlyZero()) << "no conjugation";
  EXPECT_TRUE(Same(euclidNormGrid(Ref(u, 2, 1), &flag).Complex(),
                   Complex{df::MustLoad("1.414213562373095048801688724209698"), df::Zero}));

  // The first unit vector crossed with the second gives the third, which fixes the orientation.
  const std::vector<Complex> x = {C(1), C(0), C(0)}, y = {C(0), C(1), C(0)};
  std::vector<Complex> out(3);
  crossGrid(Ref(x, 3, 1), Ref(y, 3, 1), out, &flag);
  EXPECT_TRUE(Same(out[0], C(0)) && Same(out[1], C(0)) && Same(out[2], C(1)));
  const std::vector<Complex> a = {C(2, 1), C(-3), C(0.5)}, b = {C(4), C(0, -1), C(7)};
  crossGrid(Ref(a, 3, 1), Ref(b, 3, 1), out, &flag);
  // (a1 b2 - a2 b1, a2 b0 - a0 b2, a0 b1 - a1 b0)
  EXPECT_TRUE(Same(out[0], C(-21, 0.5)));
  // 0.5 * 4 - (2 + i) * 7 = -12 - 7i.
  EXPECT_TRUE(Same(out[1], C(-12, -7)));
  EXPECT_TRUE(Same(out[2], C(13, -2)));
  EXPECT_FALSE(flag);
}

TEST(ComplexGrid, ConjugateTransposeAndTrace) {
  bool flag = false;
  const std::vector<Complex> a = {C(1, 1), C(2), C(3, -2), C(4), C(5, 5), C(6)};
  std::vector<Complex> out(6);
  conjugateTransposeGrid(Ref(a, 2, 3), out);
  // The 2 x 3 input becomes 3 x 2: each column of a, conjugated, is a row here, so 1 + i and 4
  // give 1 - i and 4.
  const std::vector<Complex> want = {C(1, -1), C(4), C(2), C(5, -5), C(3, 2), C(6)};
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(Same(out[i], want[i])) << i;
  const std::vector<Complex> sq = {C(1, 1), C(2), C(3), C(4, -3)};
  EXPECT_TRUE(Same(traceGrid(Ref(sq, 2, 2), &flag), C(5, -2)));
  EXPECT_FALSE(flag);
}

TEST(ComplexGrid, InvalidOperationsSetTheFlag) {
  bool flag = false;
  const Complex inf{df::Inf(1), df::Zero};
  // The product is inf * 1 + inf * -1, which is inf - inf and has no value.
  const std::vector<Complex> row = {inf, inf}, column = {C(1), C(-1)};
  std::vector<Complex> out(1);
  multiplyGrid(Ref(row, 1, 2), Ref(column, 2, 1), out, &flag);
  EXPECT_TRUE(flag);
  EXPECT_TRUE(out[0].NaN());
  // A fresh flag, because the first one is already set and would hide what the norm does.
  bool flag2 = false;
  const std::vector<Complex> negative = {C(-1), C(0)};
  (void)euclidNormGrid(Ref(negative, 2, 1), &flag2);
  EXPECT_FALSE(flag2) << "squares are never negative";
}

}  // namespace
}  // namespace ng
