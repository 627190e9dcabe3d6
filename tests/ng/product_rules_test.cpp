#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "identical.h"
#include "lcg.h"
#include "ng/simplify/product_rule.h"
#include "simplify_fixture.h"

namespace ng::testing {
namespace {

using ProductRules = SimplifyTest;

TEST_F(ProductRules, CoefficientsAndLikeFactors) {
  const SimplifyCase cases[] = {
      {"(Mul x 0 y)", "0"},
      {"(Mul 65536 32768 0 x)", "0"},  // no overflow before the zero
      {"(Mul 2 x 3 x)", "(Mul 6 (Pow x 2))"},
      {"(Mul x (Pow x 2) y)", "(Mul y (Pow x 3))"},
      {"(Mul (Pow x y) (Pow x z))", "(Pow x (Add y z))"},
      {"(Mul x (Div 1 x))", "1"},
      {"(Mul (Pow x 2) (Div 1 x))", "x"},
      {"(Mul (Div 2 3) (Div 9 4))", "(Div 3 2)"},
      {"(Mul (Div x 3) (Div 6 y))", "(Div (Mul 2 x) y)"},
      {"(Mul (Div 1 (Pow x 2)) x)", "(Div 1 x)"},
      {"(Mul a (Mul b c) 2)", "(Mul 2 a b c)"},
      {"(Mul -1 (Mul -1 x))", "x"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

TEST_F(ProductRules, RadicalsOfOneIndexMerge) {
  const SimplifyCase cases[] = {
      {"(Mul (Pow 2 (Div 1 2)) (Pow 3 (Div 1 2)))", "(Pow 6 (Div 1 2))"},
      {"(Mul (Pow 2 (Div 1 2)) (Pow 8 (Div 1 2)))", "4"},
      {"(Mul (Pow 2 (Div 1 2)) (Pow 6 (Div 1 2)))", "(Mul 2 (Pow 3 (Div 1 2)))"},
      {"(Mul 3 (Pow 2 (Div 1 2)) (Pow 3 (Div 1 3)) (Pow 9 (Div 1 3)) (Pow 2 (Div 1 2)))", "18"},
      {"(Mul x (Pow 2 (Div 1 2)))", "(Mul x (Pow 2 (Div 1 2)))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

// Grouping radicals only tidies the form: a group whose product would
// overflow stays as it is.
TEST_F(ProductRules, RadicalGroupThatWouldOverflowIsKept) {
  // Two primes whose product passes 2^31.
  EXPECT_EQ(Simplified("(Mul (Pow 46349 (Div 1 2)) (Pow 46351 (Div 1 2)))"),
            "(Mul (Pow 46349 (Div 1 2)) (Pow 46351 (Div 1 2)))");
  EXPECT_EQ(Simplified("(Mul (Pow 46349 (Div 1 2)) (Pow 46351 (Div 1 2)) (Pow 2 (Div 1 2)))"),
            "(Mul (Pow 2 (Div 1 2)) (Pow 46349 (Div 1 2)) (Pow 46351 (Div 1 2)))");
}

TEST_F(ProductRules, SpecialPairs) {
  const SimplifyCase cases[] = {
      {"(Mul z (Conj z))", "(Pow (Abs z) 2)"},
      {"(Mul (Pow z 3) (Pow (Conj z) 3) y)", "(Mul y (Pow (Abs z) 6))"},
      // Different exponents keep both factors.
      {"(Mul (Pow z 2) (Conj z))", "(Mul (Pow z 2) (Conj z))"},
      {"(Mul (Cexp z) (Cexp w))", "(Cexp (Add w z))"},
      {"(Mul x (Cexp z))", "(Mul x (Cexp z))"},
      // x^m (-x)^k = (-1)^m (-x)^(m+k); an integer power of -x is a power
      // of x times a sign itself.
      {"(Mul (Pow x 2) (Pow (Mul -1 x) (Div 1 2)))", "(Pow (Mul -1 x) (Div 5 2))"},
      {"(Mul (Pow x 3) (Pow (Mul -1 x) (Div 1 2)))", "(Mul -1 (Pow (Mul -1 x) (Div 7 2)))"},
      {"(Mul (Pow x 2) (Pow (Mul -1 x) 3))", "(Mul -1 (Pow x 5))"},
      // Each factor takes part in one special pair at most.
      {"(Mul z (Conj z) (Pow (Mul -1 z) (Div 1 2)))",
       "(Mul (Pow (Mul -1 z) (Div 1 2)) (Pow (Abs z) 2))"},
      // conj z pairs with -conj z when z itself is absent.
      {"(Mul (Conj z) (Pow (Mul -1 (Conj z)) (Div 1 2)))",
       "(Mul -1 (Pow (Mul -1 (Conj z)) (Div 3 2)))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

TEST_F(ProductRules, CosPlusISinFormsMerge) {
  const Expr r = S("(Mul (Add (Cos a) (Mul i (Sin a))) (Add (Cos b) (Mul i (Sin b))))");
  EXPECT_EQ(Show(r), "(Add (Mul i (Sin (Add a b))) (Cos (Add a b)))");
  EXPECT_TRUE(SameValue(m, r, X("(Cexp (Mul i (Add a b)))")));
}

TEST_F(ProductRules, CoefficientOverflowIsAnEngineFailure) {
  EXPECT_EQ(FailureCode("(Mul 65536 32768)"), 2);
  EXPECT_EQ(FailureCode("(Mul -65536 32768)"), 2);  // -2^31 counts as overflow
  EXPECT_EQ(FailureCode("(Mul 65536 x 32768)"), 2);
  EXPECT_EQ(FailureCode("(Mul (Div 1 65536) (Div 1 32768) x)"), 2);
  EXPECT_EQ(FailureCode("(Mul 2147483647 (Pow 2 (Div 1 2)) (Pow 8 (Div 1 2)))"), 2);
}

// Mended: the numerator's integers were multiplied before the denominator's
// could cancel them, so 3125 · 934059/15625 = 934059/5 failed with error 2
// (and so did values at rational points of inverses and of sums of powers).
// A product that overflows either way still fails.
TEST_F(ProductRules, IntegersCancelBeforeTheyOverflow) {
  const SimplifyCase cases[] = {
      {"(Mul 3125 (Div 934059 15625))", "(Div 934059 5)"},
      {"(Mul 4096 x (Div 1048575 8192))", "(Div (Mul 1048575 x) 2)"},
      {"(Mul (Div 65536 3) x (Div 3 65536) 7)", "(Mul 7 x)"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
  EXPECT_EQ(FailureCode("(Mul 65536 (Div 32768 65537))"), 2);
  EXPECT_EQ(FailureCode("(Mul 65536 x (Div 32768 65537))"), 2);
}

// Negative powers end in quotients, without the product and power rules
// handing them back and forth.
TEST_F(ProductRules, NegativeExponentsEndInQuotients) {
  EXPECT_EQ(Simplified("(Mul y (Pow x -1))"), "(Div y x)");
  EXPECT_EQ(Simplified("(Mul (Pow x (Mul -1 a)) (Pow x (Mul -1 a)))"), "(Div 1 (Pow x (Mul 2 a)))");
}

// Products of simplified factors of many shapes: where the short way gives a
// result it is the general steps' result, cell for cell.
TEST_F(ProductRules, PlainProductsAreTheGeneralSteps) {
  static const char* const kFactors[] = {
      "0", "1", "-1", "3", "-7", "65536", "a", "b", "p", "pi", "e", "i", "(Pow a 2)", "(Pow b 5)",
      "(Pow pi 3)", "(Pow i 2)", "(Sin a)", "(Sin a)", "(Log e b)", "(Abs z)", "(Conj z)",
      "(Pow e a)", "(Pow 2 (Div 1 2))", "(Pow 3 (Div 1 2))", "(Div 1 a)", "(Add a 1)",
      "(Mul 2 a (Pow b 2))", "(Mul a b)", "(Mul -3 (Pow a 3))", "(Pow a (Div 1 2))",
      "(Pow (Mul -1 a) 3)", "(Mul -1 a)", "(Pow a n)", "(Cos a)", "(Pow (Cos a) 2)",
      "(Add 1 (Mul -1 (Pow (Cos a) 2)))", "(Add (Cos a) (Mul i (Sin a)))",
      "(Add (Cos b) (Mul i (Sin b)))", "(Add (Sin a) (Mul -1 (Cos a)))", "(Pow (Add a 1) 2)",
      "(Pow (Add a 1) (Div 1 2))", "(Pow e (Pow a 2))", "(Pow e (Mul -1 a))", "(Pow a (Div -1 2))",
      "(Pow (Log e b) 2)", "(Pow (Abs z) (Div 1 3))", "(Pow (Abs z) (Mul -1 n))"};
  constexpr int kCount = sizeof kFactors / sizeof kFactors[0];
  MemoryContext& run = Run(1);
  Lcg r(103);
  int plain = 0;
  for (int i = 0; i < 1500; ++i) {
    std::vector<Expr> operands;
    std::string text = "(Mul";
    for (int k = r.Between(2, 4); k > 0; --k) {
      const char* f = kFactors[r.Below(kCount)];
      text += std::string(" ") + f;
      operands.push_back(Simplify(run, X(f)));
    }
    text += ")";
    const Expr x = m.Mul(operands);
    const std::optional<Expr> quick = plainProduct(run, x);
    if (!quick) continue;
    ++plain;
    Expr general{};
    try {
      general = generalProduct(run, x);
    } catch (const Error& e) {
      ADD_FAILURE() << text << ": " << e.what();
      continue;
    }
    EXPECT_TRUE(Identical(m, *quick, general)) << text << " -> " << Show(general);
  }
  EXPECT_GT(plain, 300);
}

}  // namespace
}  // namespace ng::testing
