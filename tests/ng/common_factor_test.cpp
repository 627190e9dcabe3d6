#include "ng/simplify/common_factor.h"

#include <gtest/gtest.h>

#include <string>

#include "simplify_fixture.h"

namespace ng::testing {
namespace {

using CommonFactor = SimplifyTest;

// Every simplified sum has its common factors taken out; in the run's order
// x comes before y, and a power before a product.
TEST_F(CommonFactor, SumsShowWhatTheirTermsShare) {
  const SimplifyCase cases[] = {
      {"(Add (Mul 2 x) (Mul 4 y))", "(Mul 2 (Add x (Mul 2 y)))"},
      {"(Add (Mul 2 x) 2)", "(Mul 2 (Add 1 x))"},
      {"(Add (Mul -2 x) (Mul -4 y))", "(Mul -2 (Add x (Mul 2 y)))"},
      {"(Add (Mul -1 x) (Mul -1 y))", "(Mul -1 (Add x y))"},
      // The term whose rest comes first keeps a positive coefficient.
      {"(Add x (Mul -1 y))", "(Add x (Mul -1 y))"},
      {"(Add y (Mul -1 x))", "(Mul -1 (Add x (Mul -1 y)))"},
      {"(Add (Mul 4 x) (Mul -6 y))", "(Mul 2 (Add (Mul -3 y) (Mul 2 x)))"},
      {"(Add (Mul -4 x) (Mul 6 y))", "(Mul -2 (Add (Mul -3 y) (Mul 2 x)))"},
      // Nothing in common.
      {"(Add x y)", "(Add x y)"},
      {"(Add x 1)", "(Add 1 x)"},
      // Common bases, to the exponent all terms have.
      {"(Add (Pow x 2) (Pow x 3))", "(Mul (Pow x 2) (Add 1 x))"},
      {"(Add (Mul 6 (Pow x 2) y) (Mul 4 x (Pow y 2)))", "(Mul 2 x y (Add (Mul 2 y) (Mul 3 x)))"},
      {"(Add (Pow x (Div 1 2)) x)", "(Mul (Pow x (Div 1 2)) (Add 1 (Pow x (Div 1 2))))"},
      {"(Add (Pow x a) (Pow x (Add a 1)))", "(Mul (Pow x a) (Add 1 x))"},
      {"(Add (Pow x a) (Pow x b))", "(Add (Pow x a) (Pow x b))"},
      {"(Add (Cexp (Mul 2 z)) (Cexp (Mul 3 z)))", "(Mul (Add 1 (Cexp z)) (Cexp (Mul 2 z)))"},
      {"(Add (Pow e (Mul 2 a)) (Pow e (Mul 3 a)))", "(Mul (Pow e (Mul 2 a)) (Add 1 (Pow e a)))"},
      {"(Add (Mul 3 (Sin t) (Cos t)) (Mul 6 (Pow (Cos t) 2)))",
       "(Mul 3 (Add (Mul 2 (Cos t)) (Sin t)) (Cos t))"},
      // The sign is chosen again once the common factors are out: before,
      // x^2 comes first and is made positive; after, a comes first.
      {"(Add (Mul a x) (Mul -1 (Pow x 2)))", "(Mul x (Add a (Mul -1 x)))"},
      // A product or any other node is left as it is.
      {"(Mul 2 x y)", "(Mul 2 x y)"},
      {"(Pow (Add x y) 3)", "(Pow (Add x y) 3)"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

TEST_F(CommonFactor, FactoredFormsAreFixedUnderEveryPolicy) {
  const SimplifyCase cases[] = {
      {"(Add (Mul x a) (Mul x b))", "(Mul x (Add a b))"},
      {"(Mul x (Add a b))", "(Mul x (Add a b))"},
      {"(Add (Mul 2 x) (Mul 4 (Pow x 2)))", "(Mul 2 x (Add 1 (Mul 2 x)))"},
      {"(Add y (Mul -1 x))", "(Mul -1 (Add x (Mul -1 y)))"},
  };
  for (const int policy : {0, 1, 2}) {
    for (const SimplifyCase& c : cases) {
      const Expr once = S(c.in, policy);
      EXPECT_EQ(Show(once), c.out) << c.in << " under " << policy;
      EXPECT_EQ(Show(Simplify(Run(policy), once.WithFlags(0))), c.out)
          << c.in << " under " << policy;
      EXPECT_TRUE(SameValue(m, X(c.in), once)) << c.in;
    }
  }
}

// A term of the rest may lose the factors that kept a sum from being
// distributed or expanded: 2x(1-x)^3 - 3x^2(1-x)^2 leaves 2(1-x) - 3x. The
// factored form is then simplified once more, and is what simplifying it
// again gives (from a copy without marks, so every part is redone).
TEST_F(CommonFactor, RestLeftOverASumIsSimplifiedToTheEnd) {
  struct Case {
    int policy;
    const char* in;
    const char* out;
  };
  const char* leftOver = "(Add (Mul 2 x (Pow (Add 1 (Mul -1 x)) 3)) "
                         "(Mul -3 (Pow x 2) (Pow (Add 1 (Mul -1 x)) 2)))";
  const char* cube = "(Add (Mul -1 n (Pow (Add (Mul -1 (Pow c 2)) (Mul 2 n p)) 3)) (Mul 4 b n))";
  const Case cases[] = {
      {0, leftOver, "(Mul x (Pow (Add 1 (Mul -1 x)) 2) (Add 2 (Mul -5 x)))"},
      // Automatic expansion judges the factored product as a whole.
      {1, leftOver, "(Mul x (Add 2 (Mul -9 x) (Mul -5 (Pow x 3)) (Mul 12 (Pow x 2))))"},
      {0, cube, "(Mul n (Add (Pow (Add (Pow c 2) (Mul -2 n p)) 3) (Mul 4 b)))"},
      {1, cube,
       "(Mul n (Add (Pow c 6) (Mul -8 (Pow n 3) (Pow p 3)) (Mul -6 n p (Pow c 4)) (Mul 4 b) "
       "(Mul 12 (Pow c 2) (Pow n 2) (Pow p 2))))"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Simplified(c.in, c.policy), c.out) << c.in << " under " << c.policy;
    EXPECT_EQ(Show(Simplify(Run(c.policy), X(c.out))), c.out) << "a fixed point";
  }
}

TEST_F(CommonFactor, ExtractionFromTermLists) {
  auto extract = [&](std::string_view sum) { return antidistribute(ctx, m.List(S(sum, 0))); };
  // x and y, x and 1: not ok.
  EXPECT_FALSE(extract("(Add x y)").Ok);
  EXPECT_FALSE(extract("(Add 1 x)").Ok);

  const CommonFactors f =
      antidistribute(ctx, m.List(X("(Add (Mul 6 (Pow x 2) y) (Mul 4 x (Pow y 2)))")));
  ASSERT_TRUE(f.Ok);
  EXPECT_EQ(f.G.V, 2);
  ASSERT_EQ(f.Common.size(), 2u);
  EXPECT_EQ(Show(f.Common[0]) + " " + Show(f.Common[1]), "x y");
  EXPECT_EQ(Show(f.Rest), "(Add (Mul 2 y) (Mul 3 x))");

  // Only the integer factor: no common list.
  const CommonFactors g = antidistribute(ctx, m.List(X("(Add (Mul -1 x) (Mul -1 y))")));
  ASSERT_TRUE(g.Ok);
  EXPECT_EQ(g.G.V, -1);
  EXPECT_TRUE(g.Common.empty());
  EXPECT_EQ(Show(g.Rest), "(Add x y)");
}

TEST_F(CommonFactor, ExponentOverflowIsAnEngineFailure) {
  // x^(1/65536) - x^(1/65537) over 65536 * 65537 leaves 32 bits.
  EXPECT_EQ(FailureCode("(Add (Pow x (Div 1 65536)) (Pow x (Div 1 65537)))"), 2);
}

}  // namespace
}  // namespace ng::testing
