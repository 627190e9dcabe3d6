/*
 * Checks matrix arithmetic on decimal complex numbers: inverse, powers, products, determinant,
 * trace, norm and the vector operations. Matrices are flat element lists with a row length, and
 * most results are compared as text that includes the shape. Failures are reported through a flag
 * that the operations only ever set, so one flag can collect the outcome of several calls. A
 * missing operand is a separate case: it mostly gives a missing or zero result and leaves the flag
 * alone.
 */
#include "ng/linalg/numeric_linear_algebra.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "df/complex.h"
#include "df/text.h"
#include "ng/complex_grid_table.h"

namespace ng {
namespace {

using df::Complex;

Complex cplx(double re, double im = 0) {
  return Complex{df::Decimal(re), df::Decimal(im)};
}

// Elements are listed row by row, and the row count follows from the length: six elements with
// cols = 3 make a 2 × 3 matrix.
matrix M(int cols, std::initializer_list<Complex> elements) {
  return matrix{cols, ComplexList(elements)};
}

// The elements as text, "re|im" for complex ones, blank-separated.
std::string Text(const OptMatrix& m) {
  if (!m) return "none";
  std::string out = std::to_string(m->rows()) + "x" + std::to_string(m->rowSize) + ":";
  for (const Complex& z : m->elements) {
    out += " " + df::standardString(z.X);
    // The imaginary part is left out only when exactly zero, so an expected text without "|" also
    // demands that no rounding residue remains.
    if (!z.Y.ExactlyZero()) out += "|" + df::standardString(z.Y);
  }
  return out;
}
// A scalar is printed as a 1 × 1 matrix, which is why the expected texts of determinants and
// traces begin with "1x1:".
std::string Text(const Complex& z) {
  return Text(matrix{1, ComplexList{z}});
}

TEST(NumericLinearAlgebra, InverseAndPowers) {
  bool flag = false;
  const matrix swap = M(2, {cplx(0), cplx(1), cplx(1), cplx(0)});
  EXPECT_EQ(Text(matrixInverse(swap, &flag)), "2x2: +0E+0 +1E+0 +1E+0 +0E+0");
  // Powers of this matrix hold neighbouring Fibonacci numbers: the tenth has 89, 55, 55 and 34.
  // Its determinant is -1, so the inverse is exact in integers too.
  const matrix fib = M(2, {cplx(1), cplx(1), cplx(1), cplx(0)});
  EXPECT_EQ(Text(matrixPower(fib, 10, &flag)), "2x2: +89E+0 +55E+0 +55E+0 +34E+0");
  EXPECT_EQ(Text(matrixPower(fib, 0, &flag)), "2x2: +1E+0 +0E+0 +0E+0 +1E+0");
  EXPECT_EQ(Text(matrixPower(fib, -1, &flag)), "2x2: +0E+0 +1E+0 +1E+0 -1E+0");
  // The very view for n = 1.
  EXPECT_TRUE(matrixPower(fib, 1, &flag)->elements.SameAs(fib.elements));
  // 2^31 squarings' worth for the most negative exponent, no negation.
  EXPECT_EQ(Text(matrixPower(swap, std::numeric_limits<std::int32_t>::min(), &flag)),
            "2x2: +1E+0 +0E+0 +0E+0 +1E+0");
  EXPECT_FALSE(flag);
}

TEST(NumericLinearAlgebra, MissingOperands) {
  bool flag = false;
  const matrix a = M(2, {cplx(1), cplx(2), cplx(3), cplx(4)});
  EXPECT_FALSE(matrixAdd(std::nullopt, a, &flag));
  EXPECT_FALSE(matrixMultiply(a, std::nullopt, &flag));
  EXPECT_FALSE(matrixInverse(std::nullopt, &flag));
  EXPECT_FALSE(conjugateTranspose(std::nullopt));
  EXPECT_FALSE(crossProduct(std::nullopt, a, &flag));
  EXPECT_FALSE(matrixPower(std::nullopt, 1, &flag));
  EXPECT_FALSE(matrixPower(std::nullopt, 3, &flag));
  // These functions give a zero that is present, unlike the matrix results above, which are
  // missing. The flag stays clear in both groups.
  EXPECT_TRUE(determinant(std::nullopt, &flag)->ExactlyZero());
  EXPECT_TRUE(trace(std::nullopt, &flag)->ExactlyZero());
  EXPECT_TRUE(euclidNorm(std::nullopt, &flag).ExactlyZero());
  EXPECT_TRUE(dotProduct(a, std::nullopt, &flag).ExactlyZero());
  EXPECT_FALSE(flag);
  // A missing matrix is 1 × 1: its power 0 is the 1 × 1 identity, and its
  // inverse is missing, which the power reports.
  EXPECT_EQ(Text(matrixPower(std::nullopt, 0, &flag)), "1x1: +1E+0");
  EXPECT_FALSE(flag);
  EXPECT_FALSE(matrixPower(std::nullopt, -1, &flag));
  EXPECT_TRUE(flag);
}

// Each case sets the flag on its own and gives no value (or zero).
TEST(NumericLinearAlgebra, ShapeAndSingularityFailuresSetTheFlag) {
  const matrix square = M(2, {cplx(1), cplx(2), cplx(3), cplx(4)});
  // Two rows of three: a product with itself fails because 3 columns meet 2 rows, and the
  // square-only operations refuse it.
  const matrix wide = M(3, {cplx(1), cplx(2), cplx(3), cplx(4), cplx(5), cplx(6)});
  // The second row is twice the first, so the determinant is 1·4 - 2·2 = 0 and there is no
  // inverse.
  const matrix singular = M(2, {cplx(1), cplx(2), cplx(2), cplx(4)});
  const matrix zero = M(2, {cplx(0), cplx(0), cplx(0), cplx(0)});
  const matrix column2 = M(1, {cplx(1), cplx(2)});
  const matrix column3 = M(1, {cplx(1), cplx(2), cplx(3)});
  // Each returns whether the result is the failed one (none, or zero).
  const std::vector<std::pair<const char*, std::function<bool(bool*)>>> cases = {
      {"sum of shapes", [&](bool* f) { return !matrixAdd(square, wide, f); }},
      {"product of shapes", [&](bool* f) { return !matrixMultiply(wide, wide, f); }},
      {"singular inverse", [&](bool* f) { return !matrixInverse(singular, f); }},
      {"singular power -2", [&](bool* f) { return !matrixPower(singular, -2, f); }},
      {"zero matrix power -1", [&](bool* f) { return !matrixPower(zero, -1, f); }},
      {"rectangular power", [&](bool* f) { return !matrixPower(wide, 2, f); }},
      {"rectangular determinant", [&](bool* f) { return !determinant(wide, f); }},
      {"rectangular trace", [&](bool* f) { return !trace(wide, f); }},
      {"dot of lengths", [&](bool* f) { return dotProduct(column2, column3, f).ExactlyZero(); }},
      {"dot of matrices", [&](bool* f) { return dotProduct(square, square, f).ExactlyZero(); }},
      {"cross of a 2-vector", [&](bool* f) { return !crossProduct(column2, column3, f); }},
  };
  for (const auto& [name, run] : cases) {
    // Each case needs a fresh flag. As it is never cleared, one shared flag would hide a later
    // case that fails to set it.
    bool flag = false;
    EXPECT_TRUE(run(&flag)) << name;
    EXPECT_TRUE(flag) << name;
  }
}

TEST(NumericLinearAlgebra, FlagIsNeverCleared) {
  bool flag = true;
  const matrix a = M(2, {cplx(1), cplx(2), cplx(3), cplx(4)});
  EXPECT_TRUE(matrixInverse(a, &flag));
  EXPECT_TRUE(matrixAdd(a, a, &flag));
  EXPECT_TRUE(flag);
}

TEST(NumericLinearAlgebra, ScalarsAndVectors) {
  bool flag = false;
  // The leading element is zero although the matrix is invertible; the sign of -1 comes from the
  // exchanged rows.
  EXPECT_EQ(Text(*determinant(M(2, {cplx(0), cplx(1), cplx(1), cplx(0)}), &flag)), "1x1: -1E+0");
  // The middle column is all zeros. A zero determinant is an ordinary result here, so the flag
  // must stay clear, whereas inverting a singular matrix sets it.
  const matrix zeroColumn =
      M(3, {cplx(1), cplx(0), cplx(5), cplx(2), cplx(0), cplx(7), cplx(3), cplx(0), cplx(9)});
  EXPECT_TRUE(determinant(zeroColumn, &flag)->ExactlyZero());
  // (1 + i) + (4 - 3i) = 5 - 2i; the elements off the diagonal do not count.
  EXPECT_EQ(Text(*trace(M(2, {cplx(1, 1), cplx(2), cplx(3), cplx(4, -3)}), &flag)),
            "1x1: +5E+0|-2E+0");
  const matrix u = M(1, {cplx(1), cplx(0, 1)});
  // The dot product does not conjugate: 1·1 + i·i = 0. The norm uses magnitudes instead, so the
  // same vector gives the square root of 1 + 1, shown below to 34 digits.
  EXPECT_TRUE(dotProduct(u, u, &flag).ExactlyZero());
  EXPECT_EQ(df::standardString(euclidNorm(u, &flag)), "+1414213562373095048801688724209698E-33");
  EXPECT_EQ(Text(crossProduct(M(1, {cplx(1), cplx(0), cplx(0)}), M(1, {cplx(0), cplx(1), cplx(0)}),
                              &flag)),
            "3x1: +0E+0 +0E+0 +1E+0");
  // The 2 × 3 input becomes 3 × 2 and each imaginary part changes sign: 3 - 2i at row 0, column 2
  // arrives as 3 + 2i at row 2, column 0.
  EXPECT_EQ(Text(conjugateTranspose(
                M(3, {cplx(1, 1), cplx(2), cplx(3, -2), cplx(4), cplx(5, 5), cplx(6)}))),
            "3x2: +1E+0|-1E+0 +4E+0 +2E+0 +5E+0|-5E+0 +3E+0|+2E+0 +6E+0");
  // A row times a column gives one element: 1·4 + 2·5 + 3·6 = 32.
  EXPECT_EQ(Text(matrixMultiply(M(3, {cplx(1), cplx(2), cplx(3)}),
                                M(1, {cplx(4), cplx(5), cplx(6)}), &flag)),
            "1x1: +32E+0");
  EXPECT_FALSE(flag);
}

TEST(NumericLinearAlgebra, ViewsOfASampleList) {
  // Two samples of a 10 × 10 matrix in one list, read as views, inverted.
  const testing::GridCase& c = testing::kGridCases[3];
  std::vector<Complex> both;
  for (int s = 0; s < 2; ++s) {
    for (int i = 0; i < 100; ++i)
      both.push_back({df::MustLoad(c.a[i].re), df::MustLoad(c.a[i].im)});
  }
  const ComplexList list = ComplexList::Copy(both);
  bool flag = false;
  for (int s = 0; s < 2; ++s) {
    // Each sample takes 100 consecutive elements, so the second view starts at index 100 of the
    // shared list.
    const matrix view{10, list.Slice(s * 100, 100)};
    const OptMatrix inverse = matrixPower(view, -1, &flag);
    ASSERT_TRUE(inverse);
    const OptMatrix identity = matrixMultiply(view, inverse, &flag);
    for (int i = 0; i < 10; ++i) {
      for (int j = 0; j < 10; ++j) {
        // Rounding keeps the product from being exactly the identity, so each element is compared
        // by the magnitude of its difference. The flag is shared by both samples and checked once
        // at the end.
        const df::Real err = df::AbsC(
            df::SubC(identity->get(i, j), i == j ? df::OneC : df::ZeroC, nullptr), nullptr);
        EXPECT_TRUE(df::Less(err, df::MustLoad("1E-30"))) << i << "," << j << ": " << err;
      }
    }
  }
  EXPECT_FALSE(flag);
}

}  // namespace
}  // namespace ng
