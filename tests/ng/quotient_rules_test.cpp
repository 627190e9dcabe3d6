/*
 * Checks how quotients simplify: flattening, cancelling, placing signs, clearing roots and complex
 * values from denominators, and failing on zero or overflow. Each case is an expression in text
 * form whose simplified result is compared as text, so operand order and sign placement are fixed
 * along with the value.
 */
#include <gtest/gtest.h>

#include "simplify_fixture.h"

namespace ng::testing {
namespace {

using QuotientRules = SimplifyTest;

// Nested quotients end as one: (a/b)/(c/d) becomes ad/(bc).
TEST_F(QuotientRules, ZerosOnesAndNestedQuotients) {
  const SimplifyCase cases[] = {
      {"(Div 0 x)", "0"},
      {"(Div x 1)", "x"},
      {"(Div x -1)", "(Mul -1 x)"},
      {"(Div (Div a b) c)", "(Div a (Mul b c))"},
      {"(Div a (Div b c))", "(Div (Mul a c) b)"},
      {"(Div (Div a b) (Div c d))", "(Div (Mul a d) (Mul b c))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

// Signs leave the denominator: 4x/(-6) is reduced by 2 and ends as -2x/3. For sums, x/(y - x)
// turns into -x/(x - y), and common integer factors come out first, so (2x + 2)/(4x + 4) gives
// 1/2.
TEST_F(QuotientRules, CancellationAndSigns) {
  const SimplifyCase cases[] = {
      {"(Div (Mul 6 x) (Mul 4 y))", "(Div (Mul 3 x) (Mul 2 y))"},
      {"(Div (Pow x 2) x)", "x"},
      {"(Div x (Pow x 3))", "(Div 1 (Pow x 2))"},
      {"(Div (Mul -1 x) (Mul -1 y))", "(Div x y)"},
      {"(Div x (Mul -1 y))", "(Div (Mul -1 x) y)"},
      {"(Div (Mul 4 x) -6)", "(Div (Mul -2 x) 3)"},
      {"(Div (Pow x a) (Pow x b))", "(Pow x (Add a (Mul -1 b)))"},
      {"(Div (Mul 2 (Add x 1)) (Mul 4 (Add x 1)))", "(Div 1 2)"},
      {"(Div (Add (Mul 2 x) 2) (Add (Mul 4 x) 4))", "(Div 1 2)"},
      {"(Div (Add x 1) (Add (Mul -1 x) -1))", "-1"},
      {"(Div x (Add y (Mul -1 x)))", "(Div (Mul -1 x) (Add x (Mul -1 y)))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

// A lone root is completed to a whole power: 3/2^(1/3) is multiplied above and below by 4^(1/3),
// giving 3·4^(1/3)/2. For 1/(3 + 2·2^(1/2)) the conjugate leaves 9 - 8 = 1, so no quotient
// remains.
TEST_F(QuotientRules, RationalisedDenominators) {
  const SimplifyCase cases[] = {
      {"(Div 1 (Pow 2 (Div 1 2)))", "(Div (Pow 2 (Div 1 2)) 2)"},
      {"(Div 3 (Pow 2 (Div 1 3)))", "(Div (Mul 3 (Pow 4 (Div 1 3))) 2)"},
      {"(Div x (Mul 2 (Pow 3 (Div 1 2))))", "(Div (Mul x (Pow 3 (Div 1 2))) 6)"},
      // With the conjugate: (1 - 2^(1/2)) / (1 - 2).
      {"(Div 1 (Add 1 (Pow 2 (Div 1 2))))", "(Mul -1 (Add 1 (Mul -1 (Pow 2 (Div 1 2)))))"},
      {"(Div 1 (Add (Pow 2 (Div 1 2)) (Pow 3 (Div 1 2))))",
       "(Mul -1 (Add (Pow 2 (Div 1 2)) (Mul -1 (Pow 3 (Div 1 2)))))"},
      {"(Div 1 (Add 3 (Mul 2 (Pow 2 (Div 1 2)))))", "(Add 3 (Mul -2 (Pow 2 (Div 1 2))))"},
      // Complex values and exponentials.
      {"(Div 1 i)", "(Mul -1 i)"},
      {"(Div 1 (Add 1 i))", "(Div (Add 1 (Mul -1 i)) 2)"},
      {"(Div x (Add a (Mul i b)))", "(Div (Mul x (Add a (Mul -1 i b))) (Add (Pow a 2) (Pow b 2)))"},
      {"(Div 1 (Cexp z))", "(Cexp (Mul -1 z))"},
      {"(Div x (Pow (Cexp z) 2))", "(Mul x (Cexp (Mul -2 z)))"},
      // Nothing to move out.
      {"(Div 1 (Add 1 (Pow x (Div 1 2))))", "(Div 1 (Add 1 (Pow x (Div 1 2))))"},
      {"(Div 1 z)", "(Div 1 z)"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

TEST_F(QuotientRules, Failures) {
  // 0/0 has a code of its own. The other division by zero also reports the quotient, with its
  // denominator already simplified: y - y shows as 0.
  EXPECT_EQ(Failure("(Div 0 0)"), "4");
  EXPECT_EQ(Failure("(Div x 0)"), "3 (Div x 0)");
  EXPECT_EQ(Failure("(Div x (Add y (Mul -1 y)))"), "3 (Div x 0)");
  // Rationalising multiplies the denominator's coefficient by 3.
  EXPECT_EQ(Failure("(Div x (Mul 1073741823 (Pow 3 (Div 1 2))))"), "2");
}

}  // namespace
}  // namespace ng::testing
