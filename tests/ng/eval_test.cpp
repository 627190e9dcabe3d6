#include "ng/eval/eval.h"

#include <gtest/gtest.h>

#include "eval_fixture.h"
#include "ng/simplify/simplify.h"

namespace ng::testing {
namespace {

class ExactEval : public EvalTest {
 protected:
  ExactEval() : EvalTest(Document("(Range k integer) (Range n integer)")) {}

  std::string Evaluated(std::string_view text) {
    const Expr x = X(text);
    return Show(OnThread([&] { return Eval(ctx, x); }));
  }
  std::optional<Error> Fails(std::string_view text) {
    const Expr x = X(text);
    return FailureOf([&] { return Eval(ctx, x); });
  }
};

TEST_F(ExactEval, NodeWithNothingToEvaluateIsTheSameHandle) {
  Define("y", "2");
  const Expr s = Simplify(ctx, X("(Add x (Sin (Mul 3 z)) (Mat [u v] [w 1]))"));
  const std::int32_t length = m.Length();
  const Definitions defs = definitionsOf(ctx);
  EXPECT_EQ(eval2(ctx, s, defs), s);
  const Expr x = X("x");
  EXPECT_EQ(eval3(ctx, x, defs), x);
  EXPECT_EQ(m.Length(), length + 0) << "no cells for an unchanged evaluation";
}

TEST_F(ExactEval, DefinitionsOfEarlierLines) {
  Define("y", "2");
  Define("b", "(Add y 1)");
  Define("f", "(Mul x x)");
  EXPECT_EQ(Evaluated("(Add x y)"), "(Add 2 x)");
  EXPECT_EQ(Evaluated("b"), "3");
  EXPECT_EQ(Evaluated("(Mul b f)"), "(Mul 3 (Pow x 2))");
  // A changed operand clears the simplified mark and is simplified again.
  Define("u", "x");
  const Expr x = X("(Mul u u)");
  const Expr r = OnThread([&] { return Eval(ctx, x); });
  EXPECT_EQ(Show(r), "(Pow x 2)");
  EXPECT_TRUE(r.Simplified());
}

TEST_F(ExactEval, SelfReferenceAndCyclesEndAtTheSymbolMetAgain) {
  Define("a", "(Add a 1)");
  EXPECT_EQ(Evaluated("a"), "(Add 1 a)");
  Define("p", "q");
  Define("q", "p");
  EXPECT_EQ(Evaluated("p"), "p");
  EXPECT_EQ(Evaluated("q"), "q");
}

TEST_F(ExactEval, SiblingBranchesSeeTheirOwnDefinitions) {
  // Each operand narrows the map on its own: a reaches a + 1, b reaches b + 1.
  Define("a", "(Add b 1)");
  Define("b", "a");
  EXPECT_EQ(Evaluated("(Mul a b)"), "(Mul (Add 1 a) (Add 1 b))");
}

TEST_F(ExactEval, IndexedSymbols) {
  Define("i", "3");
  Define("j", "(Add i 6)");
  EXPECT_EQ(Evaluated("(SymN x i)"), "x_3");
  EXPECT_EQ(Evaluated("(SymN x i j)"), "x_39");
  EXPECT_EQ(Evaluated("(SymN x k)"), "(SymN1 (FuncName x) k)");
  EXPECT_EQ(Evaluated("(SymN x i k)"), "(SymN2 x 3 k)");
  EXPECT_EQ(Evaluated("(Add (SymN x i) (SymN x (Add 1 2)))"), "(Mul 2 x_3)");
  Define("x_3", "(Mul 5 y)");
  EXPECT_EQ(Evaluated("(SymN x i)"), "(Mul 5 y)");
}

TEST_F(ExactEval, IndexedSymbolLeftAloneIsTheSameNode) {
  const Expr s = Simplify(ctx, X("(SymN x k)"));
  const std::int32_t length = m.Length();
  EXPECT_EQ(eval2(ctx, s, definitionsOf(ctx)), s);
  EXPECT_EQ(m.Length(), length);
}

TEST_F(ExactEval, SubscriptOutsideZeroToNineFails) {
  Define("i", "10");
  Define("j", "-1");
  Define("n", "z");
  for (const auto& [text, quoted] : {std::pair{"(SymN x i)", 10},
                                     {"(SymN x j)", -1},
                                     {"(SymN x n i)", 10},
                                     {"(SymN x 12)", 12}}) {
    const std::optional<Error> e = Fails(text);
    ASSERT_TRUE(e) << text;
    EXPECT_EQ(e->Type, ErrorType::InvalidSubscript) << text;
    ASSERT_EQ(e->Expr.size(), 1u) << text;
    EXPECT_EQ(e->Expr[0].WithFlags(0), Expr::Integer(quoted)) << text;
  }
}

}  // namespace
}  // namespace ng::testing

namespace ng::testing {
namespace {

TEST(BindsVariable, ExactlyTheKindsWithAVariableOperand) {
  for (int k = 0; k < kExprTypeCount; ++k) {
    const ExprType t = static_cast<ExprType>(k);
    bool any = false;
    for (const ChildType role : Layout(t)) any = any || role != ChildType::Ordinary;
    EXPECT_EQ(BindsVariable(t), any) << k;
  }
}

}  // namespace
}  // namespace ng::testing
