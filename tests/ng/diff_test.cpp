// Symbolic differentiation by node kind: the rules, the formal derivatives
// where no rule applies, and the kinds that cannot be differentiated.

#include <gtest/gtest.h>

#include "diff_fixture.h"
#include "truth_eval.h"

namespace ng::testing {
namespace {

constexpr const char* kDeclarations =
    "(Range r real) (Depends y x)"
    "(Range matA (Matrix real 2 2)) (Depends matA x) (Range matB (Matrix real 2 2))"
    "(Range matC (Matrix real 2 3)) (Range matV (Matrix real 3 1)) (Depends matV x)"
    "(Range matW (Matrix real 3 1)) (Range matR (Matrix real 1 3)) (Depends matR x)"
    "(Range matG (Matrix real 12 1))";

class Diff : public DiffTest {
 protected:
  Diff() : DiffTest(kDeclarations) {}
};

TEST_F(Diff, SymbolsAndScalarFunctions) {
  const DiffCase cases[] = {
      {"x", "1"},
      {"z", "0"},
      // y depends on x through the presets only.
      {"y", "(Diff x 1 y)"},
      {"(Pow x 3)", "(Mul 3 (Pow x 2))"},
      {"(Pow x (Div 1 2))", "(Div 1 (Mul 2 (Pow x (Div 1 2))))"},
      {"(Pow e (Mul 2 x))", "(Mul 2 (Pow e (Mul 2 x)))"},
      {"(Pow 2 x)", "(Mul (Pow 2 x) (Log e 2))"},
      {"(Log e x)", "(Div 1 x)"},
      {"(Log 2 x)", "(Div 1 (Mul x (Log e 2)))"},
      {"(Sin (Mul 2 x))", "(Mul 2 (Cos (Mul 2 x)))"},
      {"(Cos x)", "(Mul -1 (Sin x))"},
      {"(Atan x)", "(Div 1 (Add 1 (Pow x 2)))"},
      {"(Asin x)", "(Div 1 (Pow (Add 1 (Mul -1 (Pow x 2))) (Div 1 2)))"},
      {"(Acos x)", "(Div -1 (Pow (Add 1 (Mul -1 (Pow x 2))) (Div 1 2)))"},
      {"(Ai x)", "(AiDiff x)"},
      {"(BiDiff (Mul 2 x))", "(Mul 4 x (Bi (Mul 2 x)))"},
      {"(Mul x (Sin x))", "(Add (Mul x (Cos x)) (Sin x))"},
      // Formal where no rule applies: an unknown power, x^x.
      {"(Pow x n)", "(Diff x 1 (Pow x n))"},
      {"(Pow x x)", "(Diff x 1 (Pow x x))"},
  };
  for (const DiffCase& c : cases) EXPECT_EQ(D(c.in), c.out) << c.in;
}

TEST_F(Diff, Quotients) {
  const DiffCase values[] = {
      // 3/(2 x^2) = (3/2) x^-2.
      {"(Div 3 (Mul 2 (Pow x 2)))", "(Mul (Div 3 2) -2 (Pow x -3))"},
      {"(Div 5 (Pow e x))", "(Mul 5 (Pow e (Mul -1 x)) -1)"},
      {"(Div (Add x 1) (Add x -1))", "(Div -2 (Pow (Add x -1) 2))"},
  };
  for (const DiffCase& c : values) EXPECT_TRUE(SameD(c.in, c.out)) << c.in;
  const DiffCase cases[] = {
      // The power rule fails on x^-n: 5 times a formal derivative.
      {"(Div 5 (Pow x n))", "(Mul 5 (Diff x 1 (Div 1 (Pow x n))))"},
      {"(Div 1 (Pow x n))", "(Diff x 1 (Div 1 (Pow x n)))"},
  };
  for (const DiffCase& c : cases) EXPECT_EQ(D(c.in), c.out) << c.in;
}

TEST_F(Diff, Diff2ReportsFormalDerivativesOfTheWholeInput) {
  const std::int32_t x = Code("x");
  EXPECT_TRUE(diff2(run, X("(Div 5 (Pow x n))"), x, false).second);
  EXPECT_FALSE(diff2(run, X("(Div 1 (Pow x n))"), x, false).second);
  EXPECT_FALSE(diff2(run, X("(Pow x n)"), x, false).second);
  EXPECT_FALSE(diff2(run, X("y"), x, false).second);
  // A formal derivative inside the result does not count.
  EXPECT_TRUE(diff2(run, X("(Add x y)"), x, false).second);
  EXPECT_TRUE(diff2(run, X("(Pow x 2)"), x, false).second);
  // The out-flag is set, never cleared.
  bool flag = true;
  diff(run, X("(Pow x 2)"), x, false, &flag);
  EXPECT_TRUE(flag);
}

TEST_F(Diff, PartialDerivatives) {
  const DiffCase cases[] = {
      {"y", "0"},
      {"(Mul x y)", "y"},
      // Swapped with the partial derivative inside.
      {"(Pdiff y 1 (Mul x y))", "(Pdiff y 1 y)"},
  };
  for (const DiffCase& c : cases) EXPECT_EQ(P(c.in), c.out) << c.in;
  // The total derivative by x may not move past y, which depends on x.
  EXPECT_EQ(D("(Diff y 1 (Mul x y))"), "(Diff x 1 (Diff y 1 (Mul x y)))");
  // Flags differ: formal.
  EXPECT_EQ(D("(Pdiff z 1 (Pow x 2))"), "(Diff x 1 (Pdiff z 1 (Pow x 2)))");
  EXPECT_EQ(D("(Diff z 1 (Pow x 2))"), "(Diff z 1 (Mul 2 x))");
}

TEST_F(Diff, Integrals) {
  // Bounds depending on x: no option needed.
  EXPECT_EQ(D("(Int4 t 0 x (Sin t))"), "(Sin x)");
  EXPECT_EQ(D("(Int3l t x (Sin t))"), "(Mul -1 (Sin x))");
  // An integrand depending on x needs DiffIntoIntegral.
  EXPECT_EQ(D("(Int4 t 0 1 (Mul x t))"), "(Diff x 1 (Int4 t 0 1 (Mul t x)))");
  // x as the integration variable: only the bounds count.
  EXPECT_EQ(D("(Int4 x 0 1 (Sin x))"), "0");
}

class DiffIntoIntegral : public DiffTest {
 protected:
  DiffIntoIntegral() : DiffTest("(Depends t x)", With(&Options::DiffIntoIntegral)) {}
};

TEST_F(DiffIntoIntegral, LeibnizRule) {
  EXPECT_EQ(D("(Int4 s 0 1 (Mul x s))"), "(Int4 s 0 1 s)");
  EXPECT_EQ(D("(Int4 s 0 x (Mul x s))"), "(Add (Pow x 2) (Int4 s 0 x s))");
  EXPECT_EQ(P("(Int4 s 0 1 (Mul x s))"), "(Int4 s 0 1 s)");
  // t depends on x: differentiation and integration may not be swapped.
  EXPECT_EQ(D("(Int4 t 0 1 (Mul x t))"), "(Diff x 1 (Int4 t 0 1 (Mul t x)))");
}

TEST_F(Diff, Matrices) {
  const DiffCase cases[] = {
      // A constant matrix: the zero matrix of its shape.
      {"matC", "(Mat [0 0 0] [0 0 0])"},
      {"(Mat [1 2 z] [3 4 5])", "(Mat [0 0 0] [0 0 0])"},
      {"(Mat [x 1] [(Pow x 2) z])", "(Mat [1 0] [(Mul 2 x) 0])"},
      // Products keep their order.
      {"(MatPow matA 3)",
       "(MatAdd (MatMul matA (Diff x 1 matA) matA) (MatMul (Diff x 1 matA) (MatPow matA 2)) "
       "(MatMul (MatPow matA 2) (Diff x 1 matA)))"},
      {"(Hrm matA)", "(Hrm (Diff x 1 matA))"},
      {"(SclMul x matA)", "(MatAdd matA (SclMul x (Diff x 1 matA)))"},
      {"(Norm matV)", "(Div (Dot matV (Diff x 1 matV)) (Norm matV))"},
      // Cross products in canonical order, a swapped pair negated.
      {"(Crs matV matW)", "(SclMul -1 (Crs matW (Diff x 1 matV)))"},
      {"(MatPow matA n)", "(Diff x 1 (MatPow matA n))"},
      // A constant beyond the largest literal: no zero matrix to give.
      {"matG", "(Diff x 1 matG)"},
  };
  for (const DiffCase& c : cases) EXPECT_EQ(D(c.in), c.out) << c.in;
}

TEST_F(Diff, MatrixPowersBeyondTheLimits) {
  EXPECT_EQ(Failure("(MatPow matA 40000)"), 1);
  // Within the operand limit but beyond what the arena can hold: refused
  // before anything is built.
  const std::int32_t before = m.Length();
  EXPECT_EQ(Failure("(MatPow matA 30000)"), 36);
  EXPECT_LT(m.Length() - before, 100);
}

TEST_F(Diff, KindsWithoutDerivativeFail) {
  const DiffCase cases[] = {
      {"(Abs x)", "(Abs x)"},
      {"(Real x)", "(Real x)"},
      {"(Imag x)", "(Imag x)"},
      {"(Cexp x)", "(Cexp x)"},
      {"(Det matA)", "(Det matA)"},
      {"(Tr matA)", "(Tr matA)"},
      {"(Lim3 t 0 (Mul x t))", "(Lim3 t 0 (Mul t x))"},
      {"(Sum k 1 n (Mul x k))", "(Sum k 1 n (Mul k x))"},
      {"(Vxl x y z f)", "(Vxl x y z f)"},
      {"(Norm matR)", "(Norm matR)"},
      // The argument of a function needs a real variable.
      {"(Arg (Mul x i))", "(Arg (Mul i x))"},
  };
  for (const DiffCase& c : cases) {
    try {
      Derive(c.in);
      ADD_FAILURE() << c.in << ": no failure";
    } catch (const Error& e) {
      EXPECT_EQ(e.Type, ErrorType::NotDifferentiable) << c.in;
      ASSERT_EQ(e.Expr.size(), 1u) << c.in;
      EXPECT_EQ(Show(e.Expr[0]), c.out) << c.in;
    }
  }
}

TEST_F(Diff, ArgumentOfAFunctionOfARealVariable) {
  // arg f = atan(Im f / Re f): (Re f Im f' - Re f' Im f) / |f|^2.
  EXPECT_TRUE(SameValue(m, Derive("(Arg (Add r (Mul i (Pow r 2))))", "r"),
                        X("(Div (Pow r 2) (Add (Pow r 2) (Pow r 4)))")));
  EXPECT_TRUE(SameValue(m, Derive("(Arg (Add 1 (Mul i r)))", "r"), X("(Div 1 (Add 1 (Pow r 2)))")));
}

// A tangent kept as a tangent has no derivative rule.
class IndependentTangent : public DiffTest {
 protected:
  IndependentTangent() : DiffTest("", With(&Options::IndependentTangent)) {}
};

TEST_F(IndependentTangent, TangentNodesFail) {
  EXPECT_EQ(Failure("(Tan x)"), 14);
  EXPECT_EQ(Failure("(Add x (Mul 2 (Tan x)))"), 14);
}

class UnknownPowers : public DiffTest {
 protected:
  UnknownPowers() : DiffTest("", With(&Options::CalculusOnUnknownPower)) {}
};

TEST_F(UnknownPowers, PowerRuleOnAnyExponent) {
  EXPECT_TRUE(SameD("(Pow x n)", "(Mul n (Pow x (Add n -1)))"));
  EXPECT_TRUE(SameD("(Pow x x)", "(Add (Pow x x) (Mul (Pow x x) (Log e x)))"));
}

}  // namespace
}  // namespace ng::testing
