#include "ng/linalg/exact_linear_algebra.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "ng/engine_fixture.h"
#include "ng/exact_linear_algebra_table.h"
#include "ng/linalg/matrix_terms.h"
#include "ng/matrix_testing.h"
#include "ng/rational_fold.h"
#include "ng/simplify/simplify.h"
#include "support/expect_panic.h"

namespace ng {
namespace {

using testing::GridFromText;
using testing::GridText;

class ExactLinearAlgebra : public testing::EngineTest {
 protected:
  ExprGrid Grid(int n, const char* text) { return GridFromText(ctx, n, n, text); }
  // The elements of a literal written in the text form.
  ExprGrid Literal(std::string_view text) { return ExprGrid::Of(m, X(text)); }
  std::string Rational(Expr x) { return testing::RationalText(m, x); }
  std::string Text(const ExprGrid& g) { return GridText(m, g); }
};

TEST_F(ExactLinearAlgebra, DeterminantsMatchFractions) {
  for (const auto& c : testing::kExactDetCases) {
    const Expr d = determinant(ctx, Grid(c.n, c.a));
    EXPECT_EQ(Rational(Simplify(ctx, d)), c.det) << c.n << ": " << c.a;
  }
}

TEST_F(ExactLinearAlgebra, InversesMatchFractions) {
  for (const auto& c : testing::kExactInverseCases) {
    const auto inverse = matrixInverse(ctx, Grid(c.n, c.a));
    ASSERT_TRUE(inverse) << c.a;
    EXPECT_EQ(Text(*inverse), c.inverse) << c.n << ": " << c.a;
  }
}

TEST_F(ExactLinearAlgebra, PowersMatchFractions) {
  for (const auto& c : testing::kExactPowerCases) {
    const auto power = matrixPower(ctx, Grid(c.n, c.a), c.k);
    ASSERT_TRUE(power) << c.a;
    EXPECT_EQ(Text(*power), c.power) << c.n << "^" << c.k << ": " << c.a;
  }
}

TEST_F(ExactLinearAlgebra, SingularMatrices) {
  for (const auto& c : testing::kSingularCases) {
    EXPECT_FALSE(matrixInverse(ctx, Grid(c.n, c.a))) << c.a;
    EXPECT_FALSE(matrixPower(ctx, Grid(c.n, c.a), -3)) << c.a;
    EXPECT_EQ(Rational(Simplify(ctx, determinant(ctx, Grid(c.n, c.a)))), "0");
  }
  // The second pivot is the literal 0 after elimination, with no row below.
  EXPECT_FALSE(matrixInverse(ctx, Grid(2, "1 2 2 4")));
}

TEST_F(ExactLinearAlgebra, RowSwaps) {
  const ExprGrid swap = Grid(2, "0 1 1 0");
  const auto inverse = matrixInverse(ctx, swap);
  ASSERT_TRUE(inverse);
  EXPECT_EQ(Text(*inverse), "0 1 1 0");
  // The factors -1 (the swap), 1 and 1: their canonical product is -1.
  EXPECT_EQ(Show(determinant(ctx, swap)), "-1");
  // A column without a pivot: the literal 0 at once.
  const Expr zero = determinant(ctx, Grid(3, "1 0 2 3 0 4 5 0 6"));
  EXPECT_EQ(zero, Expr::Integer(0));
}

// Mended: x - x is not the literal 0, so elimination took it as the first
// pivot and every entry was a quotient over it (the real simplifier then
// failed on 1/(x - x), code 4). Inverse and determinant now read the entries
// as polynomials, in which x - x is the zero polynomial.
TEST_F(ExactLinearAlgebra, EntriesThatCancelAreZeroPolynomials) {
  const ExprGrid g = Literal("(Mat [(Add x (Mul -1 x)) 1] [1 0])");
  const auto inverse = matrixInverse(ctx, g, testing::FoldRational);
  ASSERT_TRUE(inverse);
  EXPECT_EQ(Text(*inverse), "0 1 1 0");
  EXPECT_EQ(Show(determinant(ctx, g, testing::FoldRational)), "-1");
  // Rows equal as polynomials: singular, with no quotient over x - x.
  EXPECT_FALSE(matrixInverse(ctx, Literal("(Mat [x (Add 1 x)] [(Mul 2 x) (Add x 2 x)])"),
                             testing::FoldRational));
}

TEST_F(ExactLinearAlgebra, SymbolicEntries) {
  // [[a, b], [c, d]] [[1], [1]]: each entry the canonical sum of products.
  const ExprGrid product =
      matrixMultiply(ctx, Literal("(Mat [a b] [c d])"), Literal("(Mat [1] [1])"));
  ASSERT_EQ(product.Rows(), 2);
  ASSERT_EQ(product.Cols(), 1);
  EXPECT_EQ(Show(product.at(0, 0)), "(Add a b)");
  EXPECT_EQ(Show(product.at(1, 0)), "(Add c d)");
  // A row times a column: a 1 x 1 grid.
  const ExprGrid dot = matrixMultiply(ctx, Literal("(Mat [1 2 3])"), Literal("(Mat [4] [5] [6])"));
  EXPECT_EQ(Text(dot), "32");
}

TEST_F(ExactLinearAlgebra, Powers) {
  const ExprGrid fib = Grid(2, "1 1 1 0");
  EXPECT_EQ(Text(*matrixPower(ctx, fib, 10)), "89 55 55 34");
  EXPECT_EQ(Text(*matrixPower(ctx, fib, 0)), "1 0 0 1");
  EXPECT_EQ(Text(*matrixPower(ctx, fib, -1)), "0 1 1 -1");
  // The most negative exponent: 2^31 squarings of an involution, no negation.
  const ExprGrid swap = Grid(2, "0 1 1 0");
  EXPECT_EQ(Text(*matrixPower(ctx, swap, std::numeric_limits<std::int32_t>::min())), "1 0 0 1");
}

TEST_F(ExactLinearAlgebra, OverflowAndDivisionErrorsPassThrough) {
  const ExprGrid big = Grid(2, "46341 0 0 1");
  try {
    matrixPower(ctx, big, 2);
    ADD_FAILURE() << "no overflow";
  } catch (const Error& e) {
    EXPECT_EQ(e.Type, ErrorType::IntegerOverflow);
  }
}

// Mended: an elimination over 32-bit integers failed with error 2 where
// only its intermediates left them (the 8 x 8 determinant -19155 with
// entries -3 ... 3, 5 x 5 matrices of small fractions).
TEST_F(ExactLinearAlgebra, IntermediatesOfAnySize) {
  const auto overflows = [&](auto f) {
    try {
      f();
    } catch (const Error& e) {
      return e.Type == ErrorType::IntegerOverflow;
    }
    return false;
  };
  for (const auto& c : testing::kWideCases) {
    const ExprGrid a = Grid(c.n, c.a);
    if (std::string_view(c.det) == "error 2") {
      EXPECT_TRUE(overflows([&] { determinant(ctx, a); })) << c.a;
    } else {
      EXPECT_EQ(Rational(Simplify(ctx, determinant(ctx, a))), c.det) << c.n << ": " << c.a;
    }
    const auto inverse = matrixInverse(ctx, a);
    ASSERT_TRUE(inverse) << c.a;
    EXPECT_EQ(Text(*inverse), c.inverse) << c.n << ": " << c.a;
    // a · a^-1 is the identity, through the product of rationals.
    EXPECT_EQ(Text(matrixMultiply(ctx, a, *inverse)), Text(ExprGrid::Identity(c.n))) << c.a;
  }
  // Through the simplifier's rule, as a worksheet line meets it.
  const auto& issue = testing::kWideCases[0];
  const Expr literal = m.Mat(issue.n, Grid(issue.n, issue.a).Elements()).first;
  EXPECT_EQ(Show(Simplify(ctx, m.Det(literal))), issue.det);
  // A result that does not fit still fails with error 2.
  for (const auto& c : testing::kOverflowCases) {
    const ExprGrid a = Grid(c.n, c.a);
    EXPECT_TRUE(overflows([&] { matrixInverse(ctx, a); })) << c.a;
    if (!c.detFits) {
      EXPECT_TRUE(overflows([&] { determinant(ctx, a); })) << c.a;
    }
  }
}

TEST_F(ExactLinearAlgebra, ShapePreconditions) {
  const ExprGrid wide = GridFromText(ctx, 2, 3, "1 2 3 4 5 6");
  EXPECT_PANIC(matrixInverse(ctx, wide), "invalid argument");
  EXPECT_PANIC(determinant(ctx, wide), "invalid argument");
  EXPECT_PANIC(make2(0, 2), "invalid argument");
}

class MatrixTerms : public testing::EngineTest {
 protected:
  std::string Texts(const std::vector<Expr>& terms) {
    std::string out;
    for (const Expr t : terms) out += (out.empty() ? "" : " ") + Show(t);
    return out;
  }
  std::vector<Expr> Terms(std::initializer_list<std::string_view> names) {
    std::vector<Expr> out;
    for (const auto name : names) out.push_back(X(name));
    return out;
  }
};

TEST_F(MatrixTerms, PowersOfSums) {
  const std::vector<Expr> ab = Terms({"A", "B"});
  const std::string I = "(Mat [1 0] [0 1])";
  EXPECT_EQ(Texts(polyMatPow(ctx, ab, 2, 2, 2)),
            "(MatMul " + I + " (MatMul A A)) (MatMul " + I + " (MatMul A B)) (MatMul " + I +
                " (MatMul B A)) (MatMul " + I + " (MatMul B B))");
  const std::vector<Expr> cube = polyMatPow(ctx, ab, 3, 2, 2);
  ASSERT_EQ(cube.size(), 8u);
  EXPECT_EQ(Show(cube[0]), "(MatMul (MatMul " + I + " A) (MatMul A A))");
  EXPECT_EQ(Show(cube[1]), "(MatMul (MatMul " + I + " A) (MatMul A B))");
  EXPECT_EQ(Show(cube[4]), "(MatMul (MatMul " + I + " B) (MatMul A A))");
  EXPECT_EQ(Texts(polyMatPow(ctx, ab, 0, 2, 2)), I);
  EXPECT_EQ(Texts(polyMatPow(ctx, ab, 1, 2, 2)), "A B");
  EXPECT_PANIC(polyMatPow(ctx, ab, -1, 2, 2), "invalid argument");
  EXPECT_PANIC(polyMatPow(ctx, ab, 2, 2, 3), "invalid arguments");
}

TEST_F(MatrixTerms, TooManyTermsFailBeforeBuilding) {
  // 8^5 = 32768 products: one more than a sum holds.
  const std::vector<Expr> eight = Terms({"A", "B", "C", "D", "E", "F", "G", "H"});
  EXPECT_EQ(polyMatPow(ctx, eight, 4, 2, 2).size(), 4096u);
  const std::int32_t before = m.Length();
  try {
    polyMatPow(ctx, eight, 5, 2, 2);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Type, ErrorType::TooManyOperands);
  }
  EXPECT_EQ(m.Length(), before) << "nothing built";
  // An exponent whose power overflows 64 bits is refused the same way.
  EXPECT_THROW(polyMatPow(ctx, eight, 1000, 2, 2), Error);
  std::vector<Expr> many(200, X("A")), others(200, X("B"));
  EXPECT_THROW(polyMatMul(ctx, many, others), Error);
  EXPECT_EQ(polyDot(ctx, many, std::vector<Expr>(163, X("u"))).size(), 32600u);
}

TEST_F(MatrixTerms, PairwiseProducts) {
  const std::vector<Expr> uv = Terms({"u", "v"}), w = Terms({"w", "a"});
  EXPECT_EQ(Texts(polyMatMul(ctx, uv, w)), "(MatMul u w) (MatMul u a) (MatMul v w) (MatMul v a)");
  // Inner products sort their operands; cross products negate on a swap.
  EXPECT_EQ(Texts(polyDot(ctx, uv, w)), "(Dot u w) (Dot a u) (Dot v w) (Dot a v)");
  EXPECT_EQ(Texts(polyCrs(ctx, uv, w)),
            "(Crs u w) (SclMul -1 (Crs a u)) (Crs v w) (SclMul -1 (Crs a v))");
}

}  // namespace
}  // namespace ng
