#include "ng/eval_binders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "eval_fixture.h"
#include "ng/eval.h"

namespace ng::testing {
namespace {

class BinderEval : public EvalTest {
 protected:
  BinderEval()
      : EvalTest(Document(
            "(Range k integer) (Range j integer) (Range n integer) (Depends g x) (Depends h k)")) {}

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

}  // namespace
}  // namespace ng::testing
