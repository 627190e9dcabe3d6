#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "ng/exact_linear_algebra_table.h"
#include "ng/matrix_testing.h"
#include "ng/matrix_truth.h"
#include "ng/simplify/substitution.h"
#include "ng/simplify_fixture.h"

namespace ng {
namespace {

using testing::SimplifyCase;

// A, B, C, D are complex 2 × 2 matrices, u, v, w complex and r, s real
// column vectors of 3, P and Q real 2 × 3 and 3 × 2 matrices; every other
// symbol is a number.
class MatrixRules : public testing::SimplifyTest {
 protected:
  MatrixRules() : SimplifyTest(Config()) {}

  static SymbolConfig Config() {
    SymbolConfig c = Plain();
    const char* declarations =
        "(Range A (Matrix complex 2 2)) (Range B (Matrix complex 2 2))"
        "(Range C (Matrix complex 2 2)) (Range D (Matrix complex 2 2))"
        "(Range u (Matrix complex 3 1)) (Range v (Matrix complex 3 1))"
        "(Range w (Matrix complex 3 1)) (Range r (Matrix real 3 1)) (Range s (Matrix real 3 1))"
        "(Range P (Matrix real 2 3)) (Range Q (Matrix real 3 2))";
    EXPECT_FALSE(ReadDeclarations(declarations, c));
    return c;
  }

  testing::MatrixShapes Shapes() {
    testing::MatrixShapes shapes;
    for (const char* name : {"A", "B", "C", "D"}) shapes[Code(name)] = {2, 2, false};
    for (const char* name : {"u", "v", "w"}) shapes[Code(name)] = {3, 1, false};
    for (const char* name : {"r", "s"}) shapes[Code(name)] = {3, 1, true};
    shapes[Code("P")] = {2, 3, true};
    shapes[Code("Q")] = {3, 2, true};
    return shapes;
  }

  // The simplified text, after checking its value against the input's.
  std::string M(std::string_view text, int policy = 1) {
    const Expr in = X(text);
    const Expr out = Simplify(Run(policy), in);
    EXPECT_TRUE(testing::SameMatrixValue(m, in, out, Shapes())) << text << " -> " << Show(out);
    return Show(out);
  }

  // The simplified text of a form the outside truth cannot evaluate (a
  // symbolic exponent, a shape that does not fit).
  std::string Kept(std::string_view text, int policy = 1) { return Show(S(text, policy)); }

  void Table(std::initializer_list<SimplifyCase> cases, int policy = 1) {
    for (const SimplifyCase& c : cases) EXPECT_EQ(M(c.in, policy), c.out) << c.in;
  }
};

TEST_F(MatrixRules, ScalarMultiples) {
  Table({
      {"(SclMul 0 (Mat [1 2] [3 4]))", "(Mat [0 0] [0 0])"},
      {"(SclMul 1 A)", "A"},
      {"(SclMul 0 A)", "(Mat [0 0] [0 0])"},
      {"(SclMul 2 (SclMul 3 A))", "(SclMul 6 A)"},
      {"(SclMul 5 (Mat [0 0] [0 0]))", "(Mat [0 0] [0 0])"},
      {"(SclMul 2 (Mat [1 x] [y 3]))", "(Mat [2 (Mul 2 x)] [(Mul 2 y) 6])"},
      {"(SclMul x (MatAdd A B))", "(MatAdd (SclMul x A) (SclMul x B))"},
  });
}

TEST_F(MatrixRules, Products) {
  Table({
      // A row times a column is a scalar, not a 1 x 1 matrix.
      {"(MatMul (Mat [1 2 3]) (Mat [4] [5] [6]))", "32"},
      {"(MatMul (Mat [1 1] [1 0]) (Mat [1 1] [1 0]))", "(Mat [2 1] [1 1])"},
      {"(MatMul A A A)", "(MatPow A 3)"},
      // A^0: the identity of A's shape.
      {"(MatMul A (MatPow A -1))", "(Mat [1 0] [0 1])"},
      {"(MatMul (MatPow A -1) B A)", "(MatMul (MatPow A -1) B A)"},
      {"(MatMul (SclMul 0 A) B)", "(Mat [0 0] [0 0])"},
      // v^H v = |v|², conjugation included.
      {"(MatMul (Hrm u) u)", "(Pow (Norm u) 2)"},
      {"(MatMul (Hrm u) v)", "(MatMul (Hrm u) v)"},
      {"(MatMul A (MatPow A 2) B B)", "(MatMul (MatPow A 3) (MatPow B 2))"},
      {"(MatMul (SclMul 2 A) (SclMul 3 B))", "(SclMul 6 (MatMul A B))"},
      {"(MatMul (Mat [1 1] [1 2]) (MatPow (Mat [1 1] [1 2]) -1))", "(Mat [1 0] [0 1])"},
      {"(MatMul (Mat [1 0] [0 1]) A)", "A"},
      {"(MatMul A (Mat [1 0] [0 1]) B)", "(MatMul A B)"},
      {"(MatMul (Mat [1 2] [3 4]) (Mat [0 0] [0 0]))", "(Mat [0 0] [0 0])"},
      {"(MatMul (Mat [1 2] [3 4]) (SclMul 0 A) (Mat [5] [6]))", "(Mat [0] [0])"},
      // The literal neighbours multiply; the symbol between others stays.
      {"(MatMul A (Mat [1 2] [0 1]) (Mat [1 -2] [0 1]) B)", "(MatMul A B)"},
  });
}

TEST_F(MatrixRules, ProductsOfSumsFollowThePolicy) {
  for (const int policy : {0, 1, 2}) {
    EXPECT_EQ(M("(MatMul A (MatAdd B C))", policy), "(MatAdd (MatMul A B) (MatMul A C))");
    EXPECT_EQ(M("(MatMul (MatAdd B C) A)", policy), "(MatAdd (MatMul B A) (MatMul C A))");
  }
  EXPECT_EQ(M("(MatMul (MatAdd A B) (MatAdd C D))", 1), "(MatMul (MatAdd A B) (MatAdd C D))");
  EXPECT_EQ(M("(MatMul (MatAdd A B) (MatAdd C D))", 2),
            "(MatAdd (MatMul A C) (MatMul A D) (MatMul B C) (MatMul B D))");
}

TEST_F(MatrixRules, Sums) {
  Table({
      {"(MatAdd A A)", "(SclMul 2 A)"},
      {"(MatAdd A (SclMul -1 A))", "(Mat [0 0] [0 0])"},
      {"(MatAdd (Mat [1 2] [3 4]) (SclMul -1 (Mat [1 2] [3 4])))", "(Mat [0 0] [0 0])"},
      {"(MatAdd A (SclMul 3 B) (SclMul -1 A) B)", "(SclMul 4 B)"},
      {"(MatAdd (Mat [1 2] [3 4]) (Mat [x 0] [0 y]))", "(Mat [(Add 1 x) 2] [3 (Add 4 y)])"},
      {"(MatAdd A (Mat [1 0] [0 1]) (Mat [-1 0] [0 -1]))", "A"},
      {"(MatAdd (MatAdd A B) (SclMul -1 B) (Mat [1 0] [0 1]))", "(MatAdd A (Mat [1 0] [0 1]))"},
      {"(MatAdd A (SclMul -1 A) (Mat [1 2] [3 4]))", "(Mat [1 2] [3 4])"},
  });
}

TEST_F(MatrixRules, Powers) {
  Table({
      {"(MatPow (Mat [1 1] [1 0]) 10)", "(Mat [89 55] [55 34])"},
      {"(MatPow (Mat [1 1] [0 1]) 3)", "(Mat [1 3] [0 1])"},
      {"(MatPow (Mat [1 1] [1 2]) -1)", "(Mat [2 -1] [-1 1])"},
      {"(MatPow (Mat [1 1] [1 2]) -2)", "(Mat [5 -3] [-3 2])"},
      {"(MatPow (Mat [2 1] [1 1]) 0)", "(Mat [1 0] [0 1])"},
      {"(MatPow (Mat [0 0] [0 0]) 3)", "(Mat [0 0] [0 0])"},
      {"(MatPow A 1)", "A"},
      {"(MatPow A 0)", "(Mat [1 0] [0 1])"},
  });
  EXPECT_EQ(Kept("(MatPow (Mat [1 0] [0 1]) x)"), "(Mat [1 0] [0 1])");
  EXPECT_EQ(Kept("(MatPow A x)"), "(MatPow A x)");
  // The zero literal stays itself even to the power 0.
  EXPECT_EQ(Kept("(MatPow (Mat [0 0] [0 0]) 0)"), "(Mat [0 0] [0 0])");
  // A rectangular literal has no power; it is left for range inference.
  EXPECT_EQ(Kept("(MatPow (Mat [1 2 3] [4 5 6]) 2)"), "(MatPow (Mat [1 2 3] [4 5 6]) 2)");
}

TEST_F(MatrixRules, SingularPowersFail) {
  EXPECT_EQ(FailureCode("(MatPow (Mat [1 2] [2 4]) -1)"), 27);
  EXPECT_EQ(FailureCode("(MatPow (Mat [1 2] [2 4]) -3)"), 27);
  // The zero matrix has no inverse either.
  EXPECT_EQ(FailureCode("(MatPow (Mat [0 0] [0 0]) -1)"), 27);
  try {
    S("(MatPow (Mat [1 2] [2 4]) -1)");
  } catch (const Error& e) {
    ASSERT_EQ(e.Expr.size(), 1u);
    EXPECT_EQ(Show(e.Expr[0]), "(Mat [1 2] [2 4])");
  }
}

TEST_F(MatrixRules, FailuresOfTheArithmeticPassThrough) {
  EXPECT_EQ(FailureCode("(MatPow (Mat [46341 0] [0 1]) 2)"), 2);
  // 8^5 = 32768 product terms: refused before they are built.
  const char* eight =
      "(MatPow (MatAdd A B C D (MatMul A B) (MatMul B A) (MatPow A 2) (Mat [1 0] [0 1])) 5)";
  EXPECT_EQ(FailureCode(eight, 2), 1);
  EXPECT_EQ(FailureCode(eight, 1), -1);
}

TEST_F(MatrixRules, PowersOfSumsUnderPolicyTwo) {
  EXPECT_EQ(M("(MatPow (MatAdd A B) 2)", 2),
            "(MatAdd (MatMul A B) (MatMul B A) (MatPow A 2) (MatPow B 2))");
  const char* square = "(MatPow (MatAdd A (Mat [1 0] [0 1])) 2)";
  EXPECT_EQ(M(square, 1), "(MatPow (MatAdd A (Mat [1 0] [0 1])) 2)");
  EXPECT_EQ(M(square, 2), "(MatAdd (Mat [1 0] [0 1]) (SclMul 2 A) (MatPow A 2))");
  EXPECT_EQ(
      M("(MatPow (MatAdd A (Mat [1 1] [0 1])) -2)", 2),
      "(MatPow (MatAdd (Mat [1 2] [0 1]) (MatMul A (Mat [1 1] [0 1])) (MatMul (Mat [1 1] [0 1]) "
      "A) (MatPow A 2)) -1)");
}

// Powers and determinants of integer matrices up to 10 x 10 through the
// rules, against Python's fractions: the values of the entries, whatever
// their form.
TEST_F(MatrixRules, PowersAndDeterminantsMatchFractions) {
  for (const auto& c : testing::kRuleCases) {
    const ExprGrid a = testing::GridFromText(ctx, c.n, c.n, c.a);
    const Expr literal = ctx.Mat(c.n, a.Elements());
    const Expr power = Simplify(Run(1), m.MatPow(literal, Expr::Integer(c.k)));
    ASSERT_EQ(power.Type, ExprType::Mat) << c.a;
    const std::vector<std::string> want = testing::Words(c.power);
    const ExprList got = m.List(power);
    ASSERT_EQ(got.size(), static_cast<int>(want.size()));
    for (int i = 0; i < got.size(); ++i) {
      const auto value = testing::EvalExact(m, got[i], {});
      const Expr expected = testing::RationalExpr(ctx, want[i]);
      ASSERT_TRUE(value) << Show(got[i]);
      EXPECT_TRUE(*value == *testing::EvalExact(m, expected, {}))
          << c.n << "^" << c.k << " entry " << i << ": " << Show(got[i]) << " for " << want[i];
    }
    // Negative powers are of matrices whose pivots are 1 but the last.
    if (c.k > 0) continue;
    const Expr det = Simplify(Run(1), m.Det(literal));
    EXPECT_TRUE(*testing::EvalExact(m, det, {}) ==
                *testing::EvalExact(m, testing::RationalExpr(ctx, c.det), {}))
        << Show(det) << " for " << c.det;
  }
}

TEST_F(MatrixRules, DeterminantsAndTraces) {
  Table({
      {"(Det (Mat [0 1] [1 0]))", "-1"},
      {"(Det (Mat [1 2] [3 4]))", "-2"},
      {"(Det (Mat [1 2 3] [0 1 4] [5 6 0]))", "1"},
      {"(Det (Mat [1 b] [c d]))", "(Add d (Mul -1 b c))"},
      {"(Det (Mat [1 a 0] [0 1 b] [c 0 1]))", "(Add 1 (Mul a b c))"},
      {"(Det (Mat [1 0 2] [3 0 4] [5 0 6]))", "0"},
      {"(Det (MatPow A 3))", "(Pow (Det A) 3)"},
      {"(Tr (Mat [1 2] [3 4]))", "5"},
      {"(Tr (MatAdd A B))", "(Add (Tr A) (Tr B))"},
      {"(Tr (SclMul 3 A))", "(Mul 3 (Tr A))"},
  });
  EXPECT_EQ(M("(Det (MatMul A B))"), "(Mul (Det A) (Det B))");
  // det(PQ) of a 2 x 3 and a 3 x 2 matrix is not det P det Q.
  EXPECT_EQ(Kept("(Det (MatMul P Q))"), "(Det (MatMul P Q))");
  EXPECT_EQ(Kept("(Det (Mat [1 2 3] [4 5 6]))"), "(Det (Mat [1 2 3] [4 5 6]))");
}

// Mended: the determinant of symbolic entries was the product of the
// elimination's pivots, quotients over leading minors; values that made such
// a minor vanish (a_31 = a_32 here) then failed with 0/0 (error 4), where the
// determinant is -10. It is now the expanded polynomial.
TEST_F(MatrixRules, SymbolicDeterminantsArePolynomials) {
  const Expr det = S(
      "(Det (Mat [1 1 a_13 a_14] [1 1 a_23 a_24] [a_31 a_32 a_33 a_34] [a_41 a_42 a_43 "
      "a_44]))");
  // The expansion by sympy.
  const Expr expected = X(
      "(Add (Mul a_13 a_32 a_44) (Mul a_13 a_34 a_41) (Mul a_14 a_31 a_43) (Mul a_14 a_33 a_42) "
      "(Mul a_23 a_31 a_44) (Mul a_23 a_34 a_42) (Mul a_24 a_32 a_43) (Mul a_24 a_33 a_41) "
      "(Mul -1 a_13 a_31 a_44) (Mul -1 a_13 a_34 a_42) (Mul -1 a_14 a_32 a_43) "
      "(Mul -1 a_14 a_33 a_41) (Mul -1 a_23 a_32 a_44) (Mul -1 a_23 a_34 a_41) "
      "(Mul -1 a_24 a_31 a_43) (Mul -1 a_24 a_33 a_42) (Mul a_13 a_24 a_31 a_42) "
      "(Mul a_14 a_23 a_32 a_41) (Mul -1 a_13 a_24 a_32 a_41) (Mul -1 a_14 a_23 a_31 a_42))");
  ASSERT_EQ(det.Type, ExprType::Add) << Show(det);
  EXPECT_EQ(det.Size, 20);
  EXPECT_EQ(Show(Simplify(Run(1), ctx.Add({det, ctx.Mul({Memory::MinusOne(), expected})}))), "0");
  // The values of [1 1 6 3] [1 1 8 4] [1 1 2 6] [9 8 2 6], whose determinant
  // is -10.
  const std::pair<const char*, int> values[] = {
      {"a_13", 6}, {"a_14", 3}, {"a_23", 8}, {"a_24", 4}, {"a_31", 1}, {"a_32", 1},
      {"a_33", 2}, {"a_34", 6}, {"a_41", 9}, {"a_42", 8}, {"a_43", 2}, {"a_44", 6}};
  Expr v = det;
  for (const auto& [name, value] : values) {
    v = Simplify(Run(1), subst(Run(1), v, Code(name), Expr::Integer(value), 0).Result);
  }
  EXPECT_EQ(Show(v), "-10");

  // A generic 6 x 6: all 720 products of the permutations.
  std::string six = "(Det (Mat";
  for (int i = 1; i <= 6; ++i) {
    six += " [";
    for (int j = 1; j <= 6; ++j) six += (j > 1 ? " b_" : "b_") + std::to_string(10 * i + j);
    six += "]";
  }
  const Expr big = S(six + "))");
  ASSERT_EQ(big.Type, ExprType::Add);
  EXPECT_EQ(big.Size, 720);

  // Fractions, roots and quotients as entries; the outside truth checks the
  // value.
  M("(Det (Mat [(Div x 2) (Pow 3 (Div 1 3)) 1] [(Div 1 x) 3 (Pow y 2)] [(Pow 2 (Div 1 2)) (Add x "
    "y) (Div 1 (Add x 1))]))");
  M("(Det (Mat [x (Mul 2 (Add x 1))] [(Pow (Add x 1) 2) (Div 3 (Mul 4 y))]))");
  // Rows that are equal give the zero polynomial.
  EXPECT_EQ(Kept("(Det (Mat [x (Sin y) 2] [x (Sin y) 2] [a b c]))"), "0");
}

TEST_F(MatrixRules, ConjugateTransposesAndNorms) {
  M("(Hrm (Mat [1 x] [y 2] [3 4]))");
  M("(Norm (Mat [1] [x]))");
  EXPECT_EQ(M("(Hrm (MatAdd A B))"), "(MatAdd (Hrm A) (Hrm B))");
  M("(Hrm (SclMul x A))");
  M("(Norm (SclMul x u))");
}

TEST_F(MatrixRules, InnerProducts) {
  Table({
      {"(Dot (Mat [1] [2] [3]) (Mat [4] [5] [6]))", "32"},
      {"(Dot u (Mat [0] [0] [0]))", "0"},
      {"(Dot (SclMul 2 u) v)", "(Mul 2 (Dot u v))"},
      {"(Dot u (SclMul x v))", "(Mul x (Dot u v))"},
      {"(Dot (MatAdd u v) w)", "(Add (Dot u w) (Dot v w))"},
      {"(Dot v u)", "(Dot u v)"},
      // u·u is |u|² only for a real u: see below.
      {"(Dot u u)", "(Dot u u)"},
      {"(Dot r r)", "(Pow (Norm r) 2)"},
  });
  // No conjugation: (1, i)·(1, i) has the value 1 + i² = 0 (not 2).
  M("(Dot (Mat [1] [i]) (Mat [1] [i]))");
  EXPECT_EQ(M("(Dot (MatAdd u v) (MatAdd v w))", 1), "(Dot (MatAdd u v) (MatAdd v w))");
  EXPECT_EQ(M("(Dot (MatAdd u v) (MatAdd v w))", 2),
            "(Add (Dot u v) (Dot u w) (Dot v v) (Dot v w))");
}

TEST_F(MatrixRules, CrossProducts) {
  Table({
      {"(Crs (Mat [1] [0] [0]) (Mat [0] [1] [0]))", "(Mat [0] [0] [1])"},
      {"(Crs (Mat [1] [2] [3]) (Mat [4] [5] [6]))", "(Mat [-3] [6] [-3])"},
      {"(Crs u u)", "(Mat [0] [0] [0])"},
      {"(Crs u (Mat [0] [0] [0]))", "(Mat [0] [0] [0])"},
      {"(Crs v u)", "(SclMul -1 (Crs u v))"},
      {"(Crs (SclMul 2 u) v)", "(SclMul 2 (Crs u v))"},
      {"(Crs (MatAdd u v) w)", "(MatAdd (Crs u w) (Crs v w))"},
      {"(Crs w (MatAdd u v))", "(MatAdd (SclMul -1 (Crs u w)) (SclMul -1 (Crs v w)))"},
  });
}

}  // namespace
}  // namespace ng
