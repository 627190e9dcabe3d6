#include "ng/simplify/undone_distribution.h"

#include <gtest/gtest.h>

#include "ng/simplify/common_factor.h"
#include "ng/simplify/expand.h"
#include "ng/simplify/simplify.h"
#include "ng/store/structural_order.h"
#include "simplify_fixture.h"

namespace ng::testing {
namespace {

using UndoneDistribution = SimplifyTest;

// The check may only say yes where distributing the rule pass's product and
// taking the common factors out again gives that product back; the rows
// where the round trip changes the product show what it must refuse.
TEST_F(UndoneDistribution, OnlyWhereTheRoundTripGivesTheProductBack) {
  struct Case {
    const char* product;
    bool undone;
    bool roundTripKeeps;
  };
  const Case cases[] = {
      {"(Mul (Sin x) (Add 1 (Cos x)))", true, true},
      {"(Mul 2 (Pow e (Pow x 2)) (Add 1 (Mul 2 x (Log e y))))", true, true},
      {"(Mul -3 (Pow y (Div 1 2)) (Add a (Mul -1 b)))", true, true},
      {"(Mul (Pow e (Mul 2 x)) (Add (Sin y) (Mul -2 (Cos y))))", true, true},
      // Coefficients all negative keep their sign; equal exponents over
      // other bases stay apart.
      {"(Mul -3 (Sin x) (Add a b))", true, true},
      {"(Mul (Pow a x) (Add 1 (Pow b x)))", true, true},
      // Roots of sums are multiplied in as they stand.
      {"(Mul -1 (Add 1 (Mul -1 (Pow (Add 1 (Pow x 2)) (Div 1 2)))))", true, true},
      {"(Mul (Pow (Add 1 x) (Div 1 2)) (Add a b))", true, true},
      {"(Mul (Pow (Add 1 x) (Div 1 2)) (Add a (Pow (Add 1 x) (Div 1 2))))", false, true},
      // A base of the other factors meets a term's and they merge; the
      // extraction takes the other factor's exponent back out when both
      // exponents are positive integers and some term lacks the base.
      {"(Mul x (Add 1 x))", true, true},
      {"(Mul 2 (Pow x 2) (Add 1 (Mul 3 (Pow x 3))))", true, true},
      {"(Mul x y (Add 1 (Mul x z) (Pow y 2)))", true, true},
      {"(Mul (Pow x (Div 1 2)) (Add 1 x))", false, true},
      {"(Mul (Pow x n) (Add 1 x))", false, true},
      {"(Mul (Pow 2 (Div 1 2)) (Add x (Pow 2 (Div 1 2))))", false, false},
      {"(Mul i (Add 1 i))", false, false},
      {"(Mul x (Add z (Mul i w)))", false, true},
      {"(Mul (Sin x) (Add 1 (Pow (Sin x) (Div 1 2))))", false, true},
      // sin x sin x merges into sin^2 x, which is 1 - cos^2 x.
      {"(Mul (Sin x) (Add y (Mul x (Sin x))))", false, false},
      // Nothing to distribute over: no sum, or two.
      {"(Mul (Add a b) (Add c d))", false, true},
      {"(Mul 2 (Sin x))", false, true},
  };
  MemoryContext& never = Run(0);
  for (const Case& c : cases) {
    const Expr product = simplify1(never, X(c.product));
    ASSERT_EQ(product.Type, ExprType::Mul) << c.product;
    EXPECT_EQ(distributionUndone(never, product), c.undone) << c.product;
    const Expr back = antidistribute(never, expand(never, product));
    EXPECT_EQ(Equal(m, back, product), c.roundTripKeeps) << c.product << " -> " << Show(back);
    // Other policies multiply out differently.
    EXPECT_FALSE(distributionUndone(Run(1), product)) << c.product;
  }
}

TEST_F(UndoneDistribution, AnOverflowingDistributionStillFails) {
  // 65536 * 65536 leaves 32 bits only in the distributed term.
  const char* text = "(Mul 65536 (Sin x) (Add 1 (Mul 65536 y)))";
  EXPECT_FALSE(distributionUndone(Run(0), simplify1(Run(0), X(text))));
  EXPECT_EQ(Failure(text, 0), "2");
}

}  // namespace
}  // namespace ng::testing
