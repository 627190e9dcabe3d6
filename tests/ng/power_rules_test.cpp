#include <gtest/gtest.h>

#include <string>

#include "simplify_fixture.h"

namespace ng::testing {
namespace {

using PowerRules = SimplifyTest;

TEST_F(PowerRules, ExponentsZeroAndOneAndBasesZeroAndOne) {
  const SimplifyCase cases[] = {
      {"(Pow x 0)", "1"}, {"(Pow (Add x y) 0)", "1"}, {"(Pow x 1)", "x"},
      {"(Pow 0 x)", "0"}, {"(Pow 0 (Div 1 2))", "0"}, {"(Pow 0 p)", "0"}, {"(Pow 0 n)", "0"},
      {"(Pow 1 y)", "1"},
      {"(Pow 1 z)", "1"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

// 0^y by the sign of y that the engine proves, whatever the written sign: a
// negative constant or an exponent known not positive divides by zero; one of
// unknown sign keeps 0. -k stands for a negative integer.
TEST_F(PowerRules, PowersOfZeroGoByTheProvenSignOfTheExponent) {
  for (const char* in :
       {"(Pow 0 (Mul -1 q))", "(Pow 0 (Abs q))", "(Pow 0 (Add p (Mul -1 q)))", "(Pow 0 (Pow q 2))",
        "(Pow 0 (Div 1 (Mul -1 q)))", "(Pow 0 (Sin 1))", "(Pow 0 (Add pi -3))",
        "(Pow 0 (Add 1 (Mul -1 q)))", "(Pow 0 (Pow x 3))", "(Pow 0 (Mul x q))", "(Pow 0 0.5)"}) {
    EXPECT_EQ(Simplified(in), "0") << in;
  }
  const struct {
    const char* in;
    const char* failure;
  } failures[] = {
      {"(Pow 0 (Sin 4))", "3 (Pow 0 (Sin 4))"},
      {"(Pow 0 (Add 3 (Mul -1 pi)))", "3 (Pow 0 (Add 3 (Mul -1 pi)))"},
      {"(Pow 0 (Cos 2))", "3 (Pow 0 (Cos 2))"},
      {"(Pow 0 (Pow q 3))", "3 (Pow 0 (Pow q 3))"},
      {"(Pow 0 (Pow (Mul -1 k) 3))", "3 (Div 1 0)"},
      // -k + 1 is 0 at k = 1 and negative beyond: no value for any k.
      {"(Pow 0 (Add 1 (Mul -1 k)))", "3 (Pow 0 (Add 1 (Mul -1 k)))"},
      {"(Pow 0 (Add (Div 1 2) (Mul -1 k)))", "3 (Pow 0 (Div (Add 1 (Mul -2 k)) 2))"},
      {"(Pow 0 (Mul -1 p))", "3 (Div 1 0)"},
      {"(Pow 0 (Div 1 q))", "3 (Pow 0 (Div 1 q))"},
  };
  for (const auto& c : failures) EXPECT_EQ(Failure(c.in), c.failure) << c.in;
  EXPECT_EQ(FailureCode("(Pow 0 -0.5)"), 3);
  EXPECT_EQ(FailureCode("(Pow 0 0.0)"), 5);
  EXPECT_EQ(FailureCode("(Pow 0 (Add (Sin 1) (Mul -1 (Sin 1))))"), 5);
}

// (-1)^(q^3) for a negative integer q is (-1)^q, with a value at every q: q^3
// is an integer, no non-integer power of a negative number.
TEST_F(PowerRules, OddPowersOfANegativeIntegerAreIntegerExponents) {
  EXPECT_EQ(Simplified("(Pow -1 (Pow (Mul -1 k) 3))"), "(Div 1 (Pow -1 (Pow k 3)))");
  EXPECT_EQ(Simplified("(Pow -2 (Pow (Mul -1 k) 3))"), "(Div 1 (Pow -2 (Pow k 3)))");
}

TEST_F(PowerRules, IntegerAndImaginaryUnitPowers) {
  const SimplifyCase cases[] = {
      {"(Pow 2 10)", "1024"},
      {"(Pow -3 3)", "-27"},
      {"(Pow -2 30)", "1073741824"},
      {"(Pow 2 -1)", "(Div 1 2)"},
      {"(Pow (Div 2 3) -2)", "(Div 9 4)"},
      {"(Pow i 2)", "-1"},
      {"(Pow i 4)", "1"},
      {"(Pow i 5)", "i"},
      {"(Pow i 7)", "(Mul -1 i)"},
      // Through the quotient 1/i.
      {"(Pow i -1)", "(Mul -1 i)"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

// (-1)^(2n) = 1 for an integer n; an odd exponent 2n + 1 splits off its 1.
// A parity that is not known keeps the power, and a real exponent that may
// be no integer is a non-integer power of a negative number.
TEST_F(PowerRules, MinusOneToAnExponentOfKnownParity) {
  const SimplifyCase cases[] = {
      {"(Pow -1 (Mul 2 n))", "1"},          {"(Pow -1 (Mul 4 n))", "1"},
      {"(Pow -1 (Add (Mul 2 n) 1))", "-1"}, {"(Pow -1 (Add (Mul 2 k) -1))", "-1"},
      {"(Pow -1 n)", "(Pow -1 n)"},         {"(Pow -1 (Mul 3 n))", "(Pow -1 (Mul 3 n))"},
      {"(Mul (Pow -1 (Mul 2 n)) x)", "x"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
  EXPECT_EQ(Failure("(Pow -1 (Mul 2 x))"), "8 (Pow -1 (Mul 2 x))");
}

TEST_F(PowerRules, NegativeExponentsMoveIntoADenominator) {
  const SimplifyCase cases[] = {
      {"(Pow x -2)", "(Div 1 (Pow x 2))"},
      {"(Pow x (Div -1 2))", "(Div 1 (Pow x (Div 1 2)))"},
      {"(Pow x (Mul -1 a))", "(Div 1 (Pow x a))"},
      {"(Pow 2 (Div -1 2))", "(Div (Pow 2 (Div 1 2)) 2)"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

TEST_F(PowerRules, RootsOfIntegers) {
  const SimplifyCase cases[] = {
      {"(Pow 8 (Div 2 3))", "4"},
      {"(Pow 12 (Div 1 2))", "(Mul 2 (Pow 3 (Div 1 2)))"},
      {"(Pow 2 (Div 5 2))", "(Mul 4 (Pow 2 (Div 1 2)))"},
      {"(Pow 7 (Div 1 2))", "(Pow 7 (Div 1 2))"},
      {"(Pow 16 (Div 3 4))", "8"},
      {"(Pow 72 (Div 1 3))", "(Mul 2 (Pow 9 (Div 1 3)))"},
      // Without forming 36^7, which leaves 32 bits.
      {"(Pow 36 (Div 7 9))", "(Mul 6 (Pow 7776 (Div 1 9)))"},
      {"(Pow 2 (Div 2 9))", "(Pow 4 (Div 1 9))"},
      {"(Pow (Div 4 9) (Div 1 2))", "(Div 2 3)"},
      // Odd roots of negative numbers are real.
      {"(Pow -8 (Div 1 3))", "-2"},
      {"(Pow -27 (Div 2 3))", "9"},
      {"(Pow -32 (Div 3 5))", "-8"},
      {"(Pow -1 (Div 1 3))", "-1"},
      {"(Pow -2 (Div 1 3))", "(Mul -1 (Pow 2 (Div 1 3)))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

TEST_F(PowerRules, PerfectPowerBases) {
  const SimplifyCase cases[] = {
      {"(Pow 8 y)", "(Pow 2 (Mul 3 y))"},
      {"(Pow 36 y)", "(Pow 6 (Mul 2 y))"},
      {"(Pow -8 n)", "(Pow -2 (Mul 3 n))"},
      // (-4)^n is no power of -2 with an even count: left to the later rules.
      {"(Pow -4 n)", "(Pow -4 n)"},
      {"(Pow 12 y)", "(Pow 12 y)"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

TEST_F(PowerRules, PowersOfPowersMergeWhereThatIsSound) {
  const SimplifyCase cases[] = {
      // x of unknown sign: sqrt(x^2) is |x|, not x.
      {"(Pow (Pow x 2) (Div 1 2))", "(Pow (Pow x 2) (Div 1 2))"},
      {"(Pow (Pow p 2) (Div 1 2))", "p"},
      {"(Pow (Pow x y) n)", "(Pow x (Mul n y))"},
      {"(Pow (Pow 2 x) y)", "(Pow 2 (Mul x y))"},
      {"(Pow (Pow x 3) y)", "(Pow x (Mul 3 y))"},
      {"(Pow (Pow x 2) (Div 1 3))", "(Pow x (Div 2 3))"},
      {"(Pow (Pow q 3) (Div 1 3))", "q"},
      // a/q an even integer, the division truncating.
      {"(Pow (Pow x 4) (Div 1 2))", "(Pow x 2)"},
      {"(Pow (Pow x 6) (Div 1 2))", "(Pow (Pow x 6) (Div 1 2))"},
      {"(Pow (Pow x (Mul 4 n)) (Div 1 2))", "(Pow x (Mul 2 n))"},
      {"(Pow (Pow x (Mul 2 n)) (Div 1 4))", "(Pow (Pow x (Mul 2 n)) (Div 1 4))"},
      {"(Pow (Pow x (Div 4 3)) (Div 1 2))", "(Pow x (Div 2 3))"},
      {"(Pow (Pow x (Div 2 3)) (Div 1 2))", "(Pow (Pow x (Div 2 3)) (Div 1 2))"},
      {"(Pow (Pow p (Div 1 3)) (Div 3 2))", "(Pow p (Div 1 2))"},
      {"(Pow (Cexp z) n)", "(Cexp (Mul n z))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;

  Options merge;
  merge.ExpandPolicy = 1;
  merge.AlwaysMergePower = true;
  MemoryContext& run = RunWith(merge);
  EXPECT_EQ(Show(Simplify(run, X("(Pow (Pow x 2) (Div 1 2))"))), "x");
  EXPECT_EQ(Show(Simplify(run, X("(Pow (Pow x 6) (Div 1 2))"))), "(Pow x 3)");
}

// Mended: a known negative base kept sqrt(q^2) and |q| (its root of the
// square) where a known positive one simplified.
TEST_F(PowerRules, EvenPowersOfANegativeBaseAreThosePowersOfItsNegation) {
  const SimplifyCase cases[] = {
      {"(Abs q)", "(Mul -1 q)"},
      {"(Pow (Pow q 2) (Div 1 2))", "(Mul -1 q)"},
      {"(Pow (Pow q 4) (Div 1 2))", "(Pow q 2)"},
      {"(Mul q (Abs q))", "(Mul -1 (Pow q 2))"},
      {"(Div (Abs q) q)", "-1"},
      {"(Abs (Mul 3 q))", "(Mul -3 q)"},
      {"(Abs (Pow q 3))", "(Mul -1 (Pow q 3))"},
      {"(Pow (Pow q 2) (Div 3 2))", "(Mul -1 (Pow q 3))"},
      {"(Pow (Pow q 2) (Div 1 4))", "(Pow (Mul -1 q) (Div 1 2))"},
      {"(Pow (Pow q 6) (Div 1 4))", "(Pow (Mul -1 q) (Div 3 2))"},
      {"(Pow (Pow q (Mul 2 k)) (Div 1 2))", "(Mul (Pow -1 k) (Pow q k))"},
      {"(Pow (Pow (Add q -1) 2) (Div 1 2))", "(Add 1 (Mul -1 q))"},
      // An exponent of unknown parity, or a base of unknown sign, stays.
      {"(Pow (Pow q n) (Div 1 2))", "(Pow (Pow q n) (Div 1 2))"},
      {"(Pow (Pow x 2) (Div 1 4))", "(Pow (Pow x 2) (Div 1 4))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

TEST_F(PowerRules, PowersOfProductsAndQuotients) {
  const SimplifyCase cases[] = {
      {"(Pow (Mul a b) n)", "(Mul (Pow a n) (Pow b n))"},
      {"(Pow (Div a b) n)", "(Div (Pow a n) (Pow b n))"},
      {"(Pow (Mul -1 x) 2)", "(Pow x 2)"},
      {"(Pow (Mul -1 x) 3)", "(Mul -1 (Pow x 3))"},
      // Roots split over the factors of known sign only.
      {"(Pow (Mul 2 a) (Div 1 2))", "(Mul (Pow 2 (Div 1 2)) (Pow a (Div 1 2)))"},
      {"(Pow (Mul p x) (Div 1 2))", "(Mul (Pow p (Div 1 2)) (Pow x (Div 1 2)))"},
      {"(Pow (Mul a b) (Div 1 2))", "(Pow (Mul a b) (Div 1 2))"},
      {"(Pow (Div 1 x) (Div 1 2))", "(Div 1 (Pow x (Div 1 2)))"},
      {"(Pow (Div p x) (Div 1 2))", "(Div (Pow p (Div 1 2)) (Pow x (Div 1 2)))"},
      {"(Pow (Mul -2 q) (Div 1 2))", "(Mul (Pow 2 (Div 1 2)) (Pow (Mul -1 q) (Div 1 2)))"},
      // Odd roots split over every factor.
      {"(Pow (Mul 2 q) (Div 2 3))", "(Mul (Pow 4 (Div 1 3)) (Pow q (Div 2 3)))"},
      {"(Pow (Mul -3 p) (Div 1 3))", "(Mul -1 (Pow 3 (Div 1 3)) (Pow p (Div 1 3)))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

TEST_F(PowerRules, LogarithmsInTheExponentAndSumsInTheExponent) {
  const SimplifyCase cases[] = {
      {"(Pow 2 (Log 2 x))", "x"},
      {"(Pow 2 (Mul 3 (Log 2 p)))", "(Pow p 3)"},
      {"(Pow e (Mul 3 (Log e x)))", "(Pow x 3)"},
      {"(Pow 2 (Add x 1))", "(Mul 2 (Pow 2 x))"},
      {"(Pow 2 (Add x -1))", "(Div (Pow 2 x) 2)"},
      {"(Pow 3 (Add x 2 y))", "(Mul 9 (Pow 3 (Add x y)))"},
      {"(Pow e (Add x (Log e 2)))", "(Mul 2 (Pow e x))"},
      {"(Pow x (Add a 1))", "(Pow x (Add 1 a))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

TEST_F(PowerRules, CosPlusISinForms) {
  const SimplifyCase cases[] = {
      {"(Pow (Add (Cos t) (Mul i (Sin t))) n)", "(Add (Mul i (Sin (Mul n t))) (Cos (Mul n t)))"},
      {"(Pow (Add (Cos t) (Mul i (Sin t))) 3)", "(Add (Mul i (Sin (Mul 3 t))) (Cos (Mul 3 t)))"},
      {"(Pow (Add (Mul -1 (Cos t)) (Mul -1 i (Sin t))) 3)",
       "(Mul -1 (Add (Mul i (Sin (Mul 3 t))) (Cos (Mul 3 t))))"},
      {"(Pow (Mul i (Add (Cos t) (Mul i (Sin t)))) 2)",
       "(Mul -1 (Add (Mul i (Sin (Mul 2 t))) (Cos (Mul 2 t))))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

TEST_F(PowerRules, SquaresOfSineAndCosine) {
  const SimplifyCase byDefault[] = {
      {"(Pow (Sin t) 2)", "(Add 1 (Mul -1 (Pow (Cos t) 2)))"},
      {"(Pow (Sin t) 3)", "(Mul (Add 1 (Mul -1 (Pow (Cos t) 2))) (Sin t))"},
      {"(Pow (Sin t) (Mul 2 n))", "(Pow (Add 1 (Mul -1 (Pow (Cos t) 2))) n)"},
      {"(Pow (Cos t) 2)", "(Pow (Cos t) 2)"},
      {"(Pow (Sin t) y)", "(Pow (Sin t) y)"},
  };
  for (const SimplifyCase& c : byDefault) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
  EXPECT_EQ(Simplified("(Pow (Sin t) 4)", 2), "(Add 1 (Pow (Cos t) 4) (Mul -2 (Pow (Cos t) 2)))");

  Options sine;
  sine.ExpandPolicy = 1;
  sine.PreferSineSquared = true;
  MemoryContext& run = RunWith(sine);
  EXPECT_EQ(SimplifiedIn(run, "(Pow (Cos t) 2)"), "(Add 1 (Mul -1 (Pow (Sin t) 2)))");
  EXPECT_EQ(SimplifiedIn(run, "(Pow (Sin t) 2)"), "(Pow (Sin t) 2)");

  // 1 - sin^2 and 1 - cos^2 to fractional powers, only when powers are
  // always merged.
  const char* root = "(Pow (Add 1 (Mul -1 (Pow (Cos t) 2))) (Div 1 2))";
  EXPECT_EQ(Simplified(root), "(Pow (Add 1 (Mul -1 (Pow (Cos t) 2))) (Div 1 2))");
  Options merge;
  merge.ExpandPolicy = 1;
  merge.AlwaysMergePower = true;
  EXPECT_EQ(Show(Simplify(RunWith(merge), X(root))), "(Sin t)");
  // cos^3 t, whose square is then written through the sine.
  merge.PreferSineSquared = true;
  EXPECT_EQ(Show(Simplify(RunWith(merge), X("(Pow (Add 1 (Mul -1 (Pow (Sin t) 2))) (Div 3 2))"))),
            "(Mul (Add 1 (Mul -1 (Pow (Sin t) 2))) (Cos t))");
}

// Complex bases to powers not known to be integers are left as they are.
TEST_F(PowerRules, NonIntegerPowersOfComplexValuesStay) {
  const SimplifyCase cases[] = {
      {"(Pow z (Div 1 2))", "(Pow z (Div 1 2))"}, {"(Pow i (Div 1 2))", "(Pow i (Div 1 2))"},
      {"(Pow (Mul 4 z) y)", "(Pow (Mul 4 z) y)"}, {"(Pow z 2)", "(Pow z 2)"},
      {"(Pow (Mul 2 z) 2)", "(Mul 4 (Pow z 2))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

TEST_F(PowerRules, Failures) {
  struct Case {
    const char* in;
    const char* failure;
  };
  const Case cases[] = {
      {"(Pow 0 0)", "5"},
      {"(Pow 0 (Add x (Mul -1 x)))", "5"},
      {"(Pow 2 31)", "2"},
      {"(Pow -2 31)", "2"},  // -2^31 counts as an overflow
      {"(Pow 3 (Pow 2 5))", "2"},
      {"(Pow 2 (Div 31 32))", "2"},
      {"(Pow 0 -1)", "3 (Div 1 0)"},
      // An exponent known to be negative divides by zero as a written one does.
      {"(Pow 0 q)", "3 (Pow 0 q)"},
      {"(Pow 0 (Mul -1 k))", "3 (Div 1 0)"},
      {"(Pow 0 (Add q (Mul -1 p)))", "3 (Div 1 0)"},
      {"(Pow 0 (Mul q (Pow p 2)))", "3 (Pow 0 (Mul q (Pow p 2)))"},
      {"(Pow -4 (Div 1 2))", "7 (Pow -4 (Div 1 2))"},
      {"(Pow q (Div 3 4))", "7 (Pow q (Div 3 4))"},
      {"(Pow -4 x)", "8 (Pow -4 x)"},
      {"(Pow (Mul -1 p) y)", "8 (Pow (Mul -1 p) y)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Failure(c.in), c.failure) << c.in;
}

// Mended: odd roots of negative values that have no negative coefficient,
// and even roots of products with negative factors, simplified without end
// (-1 times the value was split and negated back).
TEST_F(PowerRules, RootsThatWentRoundWithoutEnd) {
  const SimplifyCase cases[] = {
      {"(Pow q (Div 1 3))", "(Pow q (Div 1 3))"},
      {"(Pow (Mul -1 q) (Div 1 3))", "(Mul -1 (Pow q (Div 1 3)))"},
      {"(Pow (Mul q x) (Div 1 2))", "(Pow (Mul q x) (Div 1 2))"},
      {"(Pow (Mul -1 q) (Div 1 2))", "(Pow (Mul -1 q) (Div 1 2))"},
      {"(Pow (Mul q (Pow p 2)) (Div 1 3))", "(Mul (Pow p (Div 2 3)) (Pow q (Div 1 3)))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

// Mended: merging the exponents of a negative base made powers such as
// q^(n/3) that have no value, so valid input failed with code 8.
TEST_F(PowerRules, NegativeBasesKeepTheirNestedPowers) {
  const SimplifyCase cases[] = {
      {"(Pow (Pow q (Div 1 3)) n)", "(Pow (Pow q (Div 1 3)) n)"},
      {"(Pow (Pow q n) (Div 1 3))", "(Pow (Pow q n) (Div 1 3))"},
      {"(Pow (Pow -1 n) (Div 2 3))", "(Pow (Pow -1 n) (Div 2 3))"},
      {"(Pow (Pow (Mul -1 q) (Add n 1)) (Div 2 3))",
       "(Mul (Pow (Pow -1 n) (Div 2 3)) (Pow (Pow q (Add 1 n)) (Div 2 3)))"},
      // Numbers and integers still merge.
      {"(Pow (Pow q 3) (Div 1 3))", "q"},
      {"(Pow (Pow q 2) n)", "(Pow q (Mul 2 n))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
  // Also when powers are always merged.
  Options merge;
  merge.ExpandPolicy = 1;
  merge.AlwaysMergePower = true;
  EXPECT_EQ(SimplifiedIn(RunWith(merge), "(Pow (Pow q (Div 1 3)) n)"), "(Pow (Pow q (Div 1 3)) n)");
}

}  // namespace
}  // namespace ng::testing
