/*
 * Checks exact evaluation from definitions to result: which symbols are replaced, where cyclic
 * definitions stop, how subscripts form new symbols and which inputs fail. Most tests define
 * symbols, evaluate a text expression through the fixture and compare the printed result or the
 * error. Others watch the memory length to show that an unchanged expression builds nothing. The
 * last test stands apart and compares BindsVariable with the layout table.
 */
#include "ng/eval/eval.h"

#include <gtest/gtest.h>

#include "decimal_value.h"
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
  // Simplified before the length is read, so cells made by simplification don't count against the
  // evaluation. y is defined but doesn't occur in s, so there is nothing to replace.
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
  // The map loses a while its definition is evaluated, so the inner a stays as it is and the sum
  // is only reordered.
  EXPECT_EQ(Evaluated("a"), "(Add 1 a)");
  Define("p", "q");
  Define("q", "p");
  // p leads to q and q back to p, which by then has no definition left, so each symbol ends as
  // itself.
  EXPECT_EQ(Evaluated("p"), "p");
  EXPECT_EQ(Evaluated("q"), "q");
}

TEST_F(ExactEval, SiblingBranchesSeeTheirOwnDefinitions) {
  // Each operand narrows the map on its own: a reaches a + 1, b reaches b + 1.
  Define("a", "(Add b 1)");
  Define("b", "a");
  // From a: b + 1, then b becomes a, which is no longer defined, giving 1 + a. From b: a, then b +
  // 1, giving 1 + b. A map shared between the operands would lose definitions that the second one
  // needs.
  EXPECT_EQ(Evaluated("(Mul a b)"), "(Mul (Add 1 a) (Add 1 b))");
}

TEST_F(ExactEval, IndexedSymbols) {
  Define("i", "3");
  Define("j", "(Add i 6)");
  EXPECT_EQ(Evaluated("(SymN x i)"), "x_3");
  // j is 3 + 6 = 9, so the digits 3 and 9 join into the one symbol x_39.
  EXPECT_EQ(Evaluated("(SymN x i j)"), "x_39");
  EXPECT_EQ(Evaluated("(SymN x k)"), "(SymN1 (FuncName x) k)");
  // One subscript without a numeric value keeps the whole node indexed, yet i is still replaced by
  // 3.
  EXPECT_EQ(Evaluated("(SymN x i k)"), "(SymN2 x 3 k)");
  // Both subscripts come to 3, so the two terms are the same symbol and are collected.
  EXPECT_EQ(Evaluated("(Add (SymN x i) (SymN x (Add 1 2)))"), "(Mul 2 x_3)");
  Define("x_3", "(Mul 5 y)");
  // The symbol formed from the subscript is itself looked up among the definitions.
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
  // The second number is the subscript the error must quote. In the third case n evaluates to the
  // symbol z, which is no failure by itself, so the error names the 10 from i.
  for (const auto& [text, quoted] : {std::pair{"(SymN x i)", 10},
                                     {"(SymN x j)", -1},
                                     {"(SymN x n i)", 10},
                                     {"(SymN x 12)", 12}}) {
    const std::optional<Error> e = Fails(text);
    ASSERT_TRUE(e) << text;
    EXPECT_EQ(e->Type, ErrorType::InvalidSubscript) << text;
    ASSERT_EQ(e->Expr.size(), 1u) << text;
    // Flags are cleared first, so only the integer itself is compared.
    EXPECT_EQ(e->Expr[0].WithFlags(0), Expr::Integer(quoted)) << text;
  }
}

// Mended: with y defined as 11/5, (y + pi/y)^-4 failed with error 2 where
// the literal 11/5 gave 9150625/(121 + 25 pi)^4. The definition is put in
// first, so the sum is (121 + 25 pi)/55 before the power is taken, and a
// product 625 (121 + 25 pi)^4 / 390625 on the way was expanded before 625
// cancelled. The cases beside it come from random expressions at rational
// points that the same step refused; the values are mpmath's.
TEST_F(ExactEval, RationalDefinitionsReachNoOverflowTheAnswerDoesNotNeed) {
  struct Case {
    const char* y;
    const char* w;
    const char* expression;
    const char* value;
  };
  const Case cases[] = {
      {"(Div 11 5)", "0", "(Pow (Add y (Div pi y)) -1)", "0.2756342118023938706246536330970402"},
      {"(Div 11 5)", "0", "(Pow (Add y (Div pi y)) -2)", "0.07597421871592692452556088622998573"},
      {"(Div 11 5)", "0", "(Pow (Add y (Div pi y)) -3)", "0.0209410938930671983984161315583385"},
      {"(Div 11 5)", "0", "(Pow (Add y (Div pi y)) -4)",
       "0.005772081909495500984500379946048421"},
      {"(Div 8 3)", "(Div -10 7)",
       "(Pow (Add (Pow (Div w (Div -2 9)) -1) (Abs (Div (Div -6 9) pi))) -4)",
       "54.66783795570294258621807764120915"},
      {"(Div -1 2)", "1", "(Pow (Add (Abs (Pow y -3)) (Add (Add y w) pi (Log e e))) -5)",
       "0.000003097355393989842094700816929239852"},
      {"(Div 10 9)", "(Div 2 5)", "(Add (Add (Pow (Add pi y y) -5) -5) (Add (Cos y) y))",
       "-3.444997634665595459681860631355275"},
      {"(Div 7 2)", "10", "(Pow (Add pi (Pow y -4) (Log e (Div 1 7))) -2)",
       "0.6917366544917510670845445660995557"},
      {"(Div -2 4)", "(Div -10 7)",
       "(Div (Pow w 3) (Add (Mul (Pow w -5) y (Pow y -2)) (Sin (Add pi e y))))",
       "6.317845126915653219416878622771032"},
  };
  // A new document's options expand automatically, and definitions hold the
  // values of their lines, simplified.
  Options document;
  document.ExpandPolicy = 1;
  document.DenominatorPolicy = 2;
  const auto evaluated = [&](const char* y, const char* w, const char* text) {
    // Both definitions are overwritten on each call, so no value is carried over from the case
    // before.
    ctx.defs[Code("y")] = Simplify(ctx, X(y));
    ctx.defs[Code("w")] = Simplify(ctx, X(w));
    MemoryContext& run = Run(document);
    const Expr x = X(text);
    Expr r;
    const std::optional<Error> e = FailureOf([&] { return r = Eval(run, x); });
    // Records the failure without ending the test; the empty result makes the loop skip the
    // comparison and go on to the next case.
    if (e) ADD_FAILURE() << text << ": error " << static_cast<int>(e->Type);
    return e ? std::optional<Expr>() : std::optional<Expr>(r);
  };
  for (const Case& c : cases) {
    if (const std::optional<Expr> r = evaluated(c.y, c.w, c.expression)) {
      EXPECT_TRUE(NearDecimal(DecimalValue(m, *r), c.value, "0", "1E-30")) << c.expression;
    }
  }
  // The headline case in the form the literal 11/5 gives.
  const std::optional<Expr> r = evaluated("(Div 11 5)", "0", "(Pow (Add y (Div pi y)) -4)");
  ASSERT_TRUE(r);
  // With y = 11/5 the sum is (121 + 25 pi)/55, and 55^4 = 9150625 becomes the numerator of the
  // inverse fourth power.
  EXPECT_EQ(Show(*r), "(Div 9150625 (Pow (Add 121 (Mul 25 pi)) 4))");
}

}  // namespace
}  // namespace ng::testing

namespace ng::testing {
namespace {

// Walks every expression kind by number, so a kind added within kExprTypeCount is checked without
// being listed here. A kind must bind a variable exactly when its layout gives some operand a role
// other than Ordinary.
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
