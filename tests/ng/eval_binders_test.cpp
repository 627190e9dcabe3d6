#include "ng/eval/eval_binders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "eval_fixture.h"
#include "ng/calculus/integral.h"
#include "ng/eval/eval.h"

namespace ng::testing {
namespace {

class BinderEval : public EvalTest {
 protected:
  BinderEval()
      : EvalTest(Document("(Range k integer) (Range j integer) (Range n integer) (Range p real+) "
                          "(Range w complex) (Range x_0 integer) (Depends g x) (Depends h k)")) {}

  std::string Evaluated(std::string_view text) { return EvaluatedIn(ctx, text); }
  std::string EvaluatedIn(MemoryContext& run, std::string_view text) {
    const Expr x = X(text);
    return Show(OnThread([&] { return Eval(run, x); }));
  }
  std::optional<Error> Fails(std::string_view text) {
    const Expr x = X(text);
    return FailureOf([&] { return Eval(ctx, x); });
  }
};

TEST_F(BinderEval, Substitutions) {
  EXPECT_EQ(Evaluated("(Subst x 2 (Pow x 2))"), "4");
  EXPECT_EQ(Evaluated("(Subst x (Add y 1) (Mul 3 x))"), "(Mul 3 (Add 1 y))");
  // The value is evaluated, the body keeps what does not depend on x.
  Define("y", "5");
  EXPECT_EQ(Evaluated("(Subst x y (Add x z))"), "(Add 5 z)");
  EXPECT_EQ(Evaluated("(Subst x (Div 1 y) z)"), "z");
  // The variable's own definition holds outside the node only.
  Define("x", "7");
  EXPECT_EQ(Evaluated("(Add x (Subst x 2 x))"), "9");
}

TEST_F(BinderEval, SubstitutionIntoAPresetDependencyKeepsTheNode) {
  // g depends on x: x = 2 cannot reach inside it.
  EXPECT_EQ(Evaluated("(Subst x 2 (Mul 3 g))"), "(Mul 3 (Subst x 2 g))");
  Options casual;
  casual.CasualSubst = true;
  EXPECT_EQ(EvaluatedIn(Run(casual), "(Subst x 2 (Mul 3 g))"), "(Mul 3 g)");
}

TEST_F(BinderEval, SumsAndProducts) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"(Sum k 1 100 k)", "5050"},
      {"(Sum k 1 0 (Sin k))", "0"},
      {"(Prod k 1 0 (Sin k))", "1"},
      {"(Prod k 1 5 k)", "120"},
      {"(Sum k 1 5 y)", "(Mul 5 y)"},
      {"(Prod k 1 5 y)", "(Pow y 5)"},
      {"(Sum k 1 3 (Pow x k))", "(Mul x (Add 1 x (Pow x 2)))"},
      {"(Sum k -2 2 (Pow k 3))", "0"},
      // Bounds that are not integers keep the node, factors in front.
      {"(Sum k 1 n (Mul c k))", "(Mul c (Sum k 1 n k))"},
      // Π 2k is 2ⁿ·n!, not 2·n!: a product keeps its factors inside.
      {"(Prod k 1 n (Mul 2 k))", "(Prod k 1 n (Mul 2 k))"},
      {"(Prod k 1 3 (Mul 2 (Sin k)))", "(Mul 8 (Sin 1) (Sin 2) (Sin 3))"},
      // h depends on k through a preset that substitution cannot reach.
      {"(Sum k 1 3 (Mul y h))", "(Mul y (Sum k 1 3 h))"},
      {"(Prod k 1 3 (Mul y h))", "(Prod k 1 3 (Mul h y))"},
  };
  for (const auto& c : cases) EXPECT_EQ(Evaluated(c.in), c.out) << c.in;
  // Bounds are evaluated under the definitions.
  Define("m", "4");
  EXPECT_EQ(Evaluated("(Sum k 1 m k)"), "10");
}

TEST_F(BinderEval, AnIndexThatStaysIndexedKeepsTheNode) {
  // x_k with k unknown cannot be counted over: a sum takes its constant
  // factors out, a product keeps them (Π 2·x_k over 1..3 is 48, not 2·Π x_k).
  EXPECT_EQ(Evaluated("(Sum (SymN x k) 1 3 (Mul y (SymN x k)))"),
            "(Mul y (Sum (SymN1 (FuncName x) k) 1 3 (SymN1 (FuncName x) k)))");
  EXPECT_EQ(Evaluated("(Prod (SymN x k) 1 3 (Mul 2 (SymN x k)))"),
            "(Prod (SymN1 (FuncName x) k) 1 3 (Mul 2 (SymN1 (FuncName x) k)))");
}

TEST_F(BinderEval, TermCountsAreCheckedBeforeAnyTerm) {
  for (const char* e : {"(Sum k 1 32768 k)", "(Sum k -2 2147483647 k)",
                        "(Prod k -2147483647 2147483647 (Sin k))"}) {
    const auto error = Fails(e);
    ASSERT_TRUE(error.has_value()) << e;
    EXPECT_EQ(error->Type, ErrorType::TooManyOperands) << e;
  }
  EXPECT_EQ(Evaluated("(Sum k 1 32767 1)"), "32767");
  EXPECT_EQ(Evaluated("(Sum k -16383 16383 k)"), "0");
}

TEST_F(BinderEval, Limits) {
  EXPECT_EQ(Evaluated("(Lim3 x 0 (Div (Sin x) x))"), "1");
  EXPECT_EQ(Evaluated("(Lim2r x (Div 1 x))"), "0");
  EXPECT_EQ(Evaluated("(Lim3 x 1 y)"), "y");
  Define("y", "3");
  EXPECT_EQ(Evaluated("(Lim3 x y (Pow x 2))"), "9");
  const auto plus = Fails("(Lim3r x 0 (Div 1 x))");
  ASSERT_TRUE(plus.has_value());
  EXPECT_EQ(plus->Type, ErrorType::LimitDivergesPlus);
  ASSERT_EQ(plus->Expr.size(), 1u);
  EXPECT_EQ(plus->Expr[0].Type, ExprType::Lim3r);
  const auto minus = Fails("(Lim3l x 0 (Div 1 x))");
  ASSERT_TRUE(minus.has_value());
  EXPECT_EQ(minus->Type, ErrorType::LimitDivergesMinus);
  const auto bounded = Fails("(Lim2r x (Sin x))");
  ASSERT_TRUE(bounded.has_value());
  EXPECT_EQ(bounded->Type, ErrorType::LimitDiverges);
}

class IntegralEval : public BinderEval {
 protected:
  ErrorType FailureType(std::string_view text) {
    const auto e = Fails(text);
    return e ? e->Type : ErrorType::TimeLimit;
  }
};

TEST_F(IntegralEval, DefiniteIntegralsThroughTheLimitsAtTheEnds) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"(Int4 x 0 1 (Add (Mul 2 x) -1))", "0"},
      {"(Int3l x 0 (Pow e (Mul -1 x)))", "1"},
      {"(Int4 x 0 1 (Pow x 2))", "(Div 1 3)"},
      {"(Int4 x 0 pi (Sin x))", "2"},
      {"(Int4 x 1 e (Div 1 x))", "1"},
      {"(Int4 x 0 1 (Pow x (Div -1 2)))", "2"},
      {"(Int3l x 1 (Pow x -2))", "1"},
      {"(Int4 x a a (Sin (Pow x 2)))", "0"},
      {"(Int4 x 0 2 3)", "6"},
      {"(Int4 x 0 1 (Add x (Mul i (Pow x 2))))", "(Div (Add 3 (Mul 2 i)) 6)"},
      // No primitive: the node stays, its parts evaluated.
      {"(Int4 x 0 1 (Mul 3 (Sin (Pow x 2))))", "(Mul 3 (Int4 x 0 1 (Sin (Pow x 2))))"},
      // Nothing over an infinite interval is nothing.
      {"(Int2 x 0)", "0"},
      {"(Int3l x 0 (Mul 0 y))", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Evaluated(c.in), c.out) << c.in;
}

TEST_F(IntegralEval, Divergences) {
  EXPECT_EQ(FailureType("(Int3l x 0 1)"), ErrorType::IntegralDivergesPlus);
  EXPECT_EQ(FailureType("(Int3l x 0 -1)"), ErrorType::IntegralDivergesMinus);
  EXPECT_EQ(FailureType("(Int2 x y)"), ErrorType::IntegralDiverges);
  EXPECT_EQ(FailureType("(Int2 x x)"), ErrorType::IntegralDiverges);
  EXPECT_EQ(FailureType("(Int4 p 0 1 (Div 1 p))"), ErrorType::IntegralDivergesPlus);
  const auto e = Fails("(Int3l x 0 1)");
  ASSERT_TRUE(e.has_value());
  ASSERT_EQ(e->Expr.size(), 1u);
  EXPECT_EQ(e->Expr[0].Type, ExprType::Int3l);
}

// A singular point of the primitive strictly inside the interval: the
// integral is split there, not read off the ends.
TEST_F(IntegralEval, InteriorSingularitiesAreSplitAndDecided) {
  EXPECT_EQ(FailureType("(Int4 x -1 1 (Pow x -2))"), ErrorType::IntegralDivergesPlus);
  EXPECT_EQ(FailureType("(Int4 x -1 1 (Div 1 x))"), ErrorType::IntegralDiverges);
  EXPECT_EQ(FailureType("(Int4 x 0 3 (Pow (Add x -1) -2))"), ErrorType::IntegralDivergesPlus);
  EXPECT_EQ(FailureType("(Int4 x 1 -1 (Div -1 (Pow x 2)))"), ErrorType::IntegralDivergesPlus);
  // The ends alone would give 160/51 (what SymPy's primitive gives too).
  EXPECT_EQ(FailureType("(Int4 x (Div 3 10) (Div 17 10) (Pow (Add 1 (Mul -3 x)) -2))"),
            ErrorType::IntegralDivergesPlus);
  // Integrable across the singular point: the halves add up.
  EXPECT_EQ(Evaluated("(Int4 x -1 8 (Pow x (Div -2 3)))"), "9");
  // Off the path, or outside the interval: no split.
  EXPECT_EQ(Evaluated("(Int4 x 1 2 (Div 1 x))"), "(Div (Log e 4) 2)");
  // Where the point lies cannot be decided: the integral is kept.
  EXPECT_EQ(Evaluated("(Int4 x -1 1 (Div 1 (Add x y)))"), "(Int4 x -1 1 (Div 1 (Add x y)))");
}

// Real limits cannot follow a path off the real axis: the integral is kept
// for numeric integration, which takes the straight segment.
TEST_F(IntegralEval, ComplexBoundsKeepTheIntegral) {
  // (Evaluation refuses such bounds for a real variable by its range check.)
  const Expr f = X("w"), lo = X("i"), hi = X("(Add 1 (Mul 2 i))");
  const integralResult r = OnThread([&] { return integral(ctx, f, Code("w"), lo, hi); });
  EXPECT_EQ(r.code, integralCode::NoPrimitive);
}

}  // namespace
}  // namespace ng::testing
