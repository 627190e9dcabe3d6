// Symbolic inverses and their negative powers against the inverse of the
// matrix of numbers: the entries are put in at values that make a leading
// minor vanish (where elimination divides by zero) while the matrix stays
// invertible.

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "lcg.h"
#include "ng/analysis/substitution.h"
#include "ng/display/display.h"
#include "ng/linalg/expr_grid.h"
#include "ng/matrix_testing.h"
#include "ng/simplify_fixture.h"
#include "ng/symbolic_inverse_table.h"

namespace ng {
namespace {

using testing::GridText;
using testing::RationalExpr;

class SymbolicInverse : public testing::SimplifyTest {
 protected:
  // (MatPow matrix k) simplified once per matrix and power.
  Expr Power(const std::string& matrix, int k) {
    const std::string text = "(MatPow " + matrix + " " + std::to_string(k) + ")";
    const auto [it, added] = powers_.try_emplace(text);
    if (added) it->second = S(text);
    return it->second;
  }

  // The entries of x with x and y replaced by the values, as rationals.
  std::string At(Expr e, const char* xv, const char* yv) {
    MemoryContext& run = Run(1);
    e = subst(run, e, Code("x"), RationalExpr(run, xv), 0).Result;
    if (*yv != '\0') e = subst(run, e, Code("y"), RationalExpr(run, yv), 0).Result;
    e = Simplify(run, e);
    if (e.Type != ExprType::Mat) return Show(e);
    return GridText(m, ExprGrid::Of(m, e));
  }

  std::string Identity(int n) {
    std::string out;
    for (int i = 0; i < n * n; ++i) out += (i ? " " : "") + std::string(i % (n + 1) ? "0" : "1");
    return out;
  }

 private:
  std::map<std::string, Expr> powers_;
};

// Mended: the inverse was Gauss-Jordan elimination, whose pivots' factors
// never cancelled, so putting in values where a leading minor vanishes gave
// 0/0 (error 4), or degrees grew until a coefficient overflowed (error 2).
TEST_F(SymbolicInverse, ValuesPutInGiveTheInverseOfTheMatrixOfValues) {
  for (const auto& c : testing::kSymbolicInverseCases) {
    const std::string where = std::string(c.matrix) + " at x = " + c.x + " y = " + c.y;
    SCOPED_TRACE(where);
    const Expr inverse = Power(c.matrix, -1);
    ASSERT_EQ(inverse.Type, ExprType::Mat) << Show(inverse);
    EXPECT_EQ(At(inverse, c.x, c.y), c.inverse);
    for (const auto& [k, truth] : {std::pair{-2, c.square}, std::pair{-3, c.cube}}) {
      if (std::string_view(truth) == "-") continue;
      try {
        EXPECT_EQ(At(Power(c.matrix, k), c.x, c.y), truth) << "power " << k;
      } catch (const Error& e) {
        ADD_FAILURE() << "power " << k << ": " << e.what();
      }
    }
    // M^-1 M is the identity before any value is put in.
    const Expr product = S("(MatMul " + Show(inverse) + " " + c.matrix + ")");
    EXPECT_EQ(At(product, "0", "0"), Identity(c.n)) << Show(product);
  }
}

// Each entry is one quotient over the determinant with the factors they
// share cancelled, shown as (x - 2)/(x^2 - 3x + 18), not as a quotient of
// degree 9 over degree 10.
TEST_F(SymbolicInverse, EntriesAreReducedQuotients) {
  const auto shown = [this](std::string_view text) {
    return Show(Display(Run(1), S(text)));
  };
  const std::string inverse = shown("(MatPow (Mat [(Add x -3) 2 -2] [2 2 x] [1 -1 -1]) -1)");
  EXPECT_EQ(inverse.rfind("(Mat [(Div (Add -2 x) (Add 18 (Pow x 2) (Mul -3 x))) ", 0), 0u)
      << inverse;
  // A triangular matrix: (x + 2)/((x + 1)(x + 2)) is 1/(x + 1).
  EXPECT_EQ(shown("(MatPow (Mat [(Add x 1) 1] [0 (Add x 2)]) -1)"),
            "(Mat [(Div 1 (Add 1 x)) (Mul -1 (Div 1 (Add 2 (Pow x 2) (Mul 3 x))))] [0 (Div 1 (Add "
            "2 x))])");
  // Monomials and quotients among the entries cancel too.
  EXPECT_EQ(shown("(MatPow (Mat [(Div 1 x) 1] [0 (Mul x y)]) -1)"),
            "(Mat [x (Mul -1 (Div 1 y))] [0 (Div 1 (Mul x y))])");
}

TEST_F(SymbolicInverse, SingularMatricesAndHugePowers) {
  // Rows equal as polynomials: no inverse (error 27), with no quotient over
  // x - x on the way.
  EXPECT_EQ(FailureCode("(MatPow (Mat [x (Add x 1)] [(Mul 2 x) (Add (Mul 2 x) 2)]) -1)"), 27);
  EXPECT_EQ(FailureCode("(MatPow (Mat [x (Add x 1)] [(Mul 2 x) (Add (Mul 2 x) 2)]) -2)"), 27);
  // A huge negative power of a diagonal matrix is built as fast as the
  // positive one.
  EXPECT_EQ(Show(S("(MatPow (Mat [x 0] [0 y]) -1065682181)")),
            "(Mat [(Div 1 (Pow x 1065682181)) 0] [0 (Div 1 (Pow y 1065682181))])");
}

// Seeded random matrices of polynomials: M^-1 M and M M^-1 are the identity.
TEST_F(SymbolicInverse, RandomInversesTimesTheirMatricesAreTheIdentity) {
  testing::Lcg rng(20261217);
  const char* const kEntries[] = {"0",          "1",
                                  "-2",         "x",
                                  "y",          "(Add x 1)",
                                  "(Add x -2)", "(Mul 2 x)",
                                  "(Pow x 2)",  "(Add (Pow x 2) (Mul -1 y))",
                                  "(Mul x y)",  "(Add 3 (Mul -1 x) (Mul 2 y))"};
  for (int round = 0; round < 60; ++round) {
    const int n = rng.Between(2, 4);
    std::string matrix = "(Mat";
    for (int i = 0; i < n; ++i) {
      matrix += " [";
      for (int j = 0; j < n; ++j) {
        matrix += (j ? " " : "") + std::string(kEntries[rng.Below(static_cast<int>(std::size(kEntries)))]);
      }
      matrix += "]";
    }
    matrix += ")";
    if (Show(S("(Det " + matrix + ")")) == "0") continue;
    const Expr inverse = Power(matrix, -1);
    ASSERT_EQ(inverse.Type, ExprType::Mat) << matrix;
    EXPECT_EQ(At(S("(MatMul " + Show(inverse) + " " + matrix + ")"), "0", "0"), Identity(n))
        << matrix;
    EXPECT_EQ(At(S("(MatMul " + matrix + " " + Show(inverse) + ")"), "0", "0"), Identity(n))
        << matrix;
  }
}

}  // namespace
}  // namespace ng
