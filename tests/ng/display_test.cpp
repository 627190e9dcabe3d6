#include "ng/display/display.h"

#include <gtest/gtest.h>

#include "eval_fixture.h"
#include "truth_eval.h"

namespace ng::testing {
namespace {

class DisplayForm : public EvalTest {
 protected:
  // The display form of the text under the denominator policy, after
  // checking that it keeps the value at random complex points.
  std::string Shown(std::string_view text, int policy = 0) {
    Options o;
    o.DenominatorPolicy = policy;
    MemoryContext& run = Run(o);
    const Expr x = X(text);
    const Expr shown = OnThread([&] { return Display(run, x); });
    EXPECT_TRUE(SameValue(m, x, shown)) << text << " -> " << Show(shown);
    return Show(shown);
  }
};

struct DisplayCase {
  const char* in;
  const char* out;
};

TEST_F(DisplayForm, RationalCoefficientsStandInFront) {
  const DisplayCase cases[] = {
      {"(Div (Mul -3 x) 4)", "(Mul -1 x (Div 3 4))"},
      {"(Div x 4)", "(Mul x (Div 1 4))"},
      {"(Div (Pow 3 (Div 1 2)) 2)", "(Mul (Pow 3 (Div 1 2)) (Div 1 2))"},
      {"(Div 3 4)", "(Div 3 4)"},
      {"(Div (Mul 5 x y) 7)", "(Mul x y (Div 5 7))"},
      // Another denominator: only the sign leaves the quotient.
      {"(Div (Mul -2 x) y)", "(Mul -1 (Div (Mul 2 x) y))"},
      {"(Div (Mul -1 x) y)", "(Mul -1 (Div x y))"},
      {"(Div (Mul 2 x) y)", "(Div (Mul 2 x) y)"},
  };
  for (const DisplayCase& c : cases) EXPECT_EQ(Shown(c.in), c.out) << c.in;
}

TEST_F(DisplayForm, MinusMovesIntoTheOneSumFactor) {
  const DisplayCase cases[] = {
      {"(Mul -2 (Add x (Mul -1 y)))", "(Mul 2 (Add y (Mul -1 x)))"},
      {"(Mul -1 (Add x (Mul -1 y)))", "(Add y (Mul -1 x))"},
      {"(Mul -3 z (Add x (Mul -2 y)))", "(Mul 3 z (Add (Mul -1 x) (Mul 2 y)))"},
      // No term with a negative coefficient, a positive multiple, two sums.
      {"(Mul -2 (Add x y))", "(Mul -2 (Add x y))"},
      {"(Mul -1 (Add x y))", "(Mul -1 (Add x y))"},
      {"(Mul 2 (Add x (Mul -1 y)))", "(Mul 2 (Add x (Mul -1 y)))"},
      {"(Mul -1 (Add x (Mul -1 y)) (Add z (Mul -1 w)))",
       "(Mul -1 (Add x (Mul -1 y)) (Add z (Mul -1 w)))"},
      // Inside other nodes too.
      {"(Sin (Mul -1 (Add x (Mul -1 y))))", "(Sin (Add y (Mul -1 x)))"},
  };
  for (const DisplayCase& c : cases) EXPECT_EQ(Shown(c.in), c.out) << c.in;
}

TEST_F(DisplayForm, AbsoluteValuesMergeIntoOne) {
  const DisplayCase cases[] = {
      {"(Mul (Abs x) (Abs y))", "(Abs (Mul x y))"},
      {"(Div (Abs x) (Abs y))", "(Abs (Div x y))"},
      {"(Div (Mul 2 (Abs x)) (Abs y))", "(Mul 2 (Abs (Div x y)))"},
      {"(Div 1 (Mul (Abs x) (Abs y)))", "(Abs (Div 1 (Mul x y)))"},
      {"(Mul (Abs (Div x z)) (Abs y))", "(Abs (Div (Mul x y) z))"},
      {"(Div (Mul (Abs x) (Abs y)) w)", "(Div (Abs (Mul x y)) w)"},
      {"(Abs x)", "(Abs x)"},
      {"(Mul 3 (Abs x))", "(Mul 3 (Abs x))"},
  };
  for (const DisplayCase& c : cases) EXPECT_EQ(Shown(c.in), c.out) << c.in;
}

TEST_F(DisplayForm, RadicalsMergeOnlyWhereTheValueStays) {
  // Nothing is known of the sign of x and y here.
  const DisplayCase cases[] = {
      // √2·√x = √(2x) whatever x is.
      {"(Mul (Pow 2 (Div 1 2)) (Pow x (Div 1 2)))", "(Pow (Mul 2 x) (Div 1 2))"},
      // √y/√2 is √(y/2) whatever y is.
      {"(Div (Pow y (Div 1 2)) (Pow 2 (Div 1 2)))", "(Pow (Div y 2) (Div 1 2))"},
      {"(Div (Pow x (Div 1 2)) (Pow y (Div 1 2)))", "(Div (Pow x (Div 1 2)) (Pow y (Div 1 2)))"},
      // Two radicands of unknown sign never merge.
      {"(Mul (Pow x (Div 1 2)) (Pow y (Div 1 2)))", "(Mul (Pow x (Div 1 2)) (Pow y (Div 1 2)))"},
      // The integer denominator folds into the square root of 2: √((2x)/9).
      {"(Div (Mul (Pow 2 (Div 1 2)) (Pow x (Div 1 2))) 3)", "(Pow (Div (Mul 2 x) 9) (Div 1 2))"},
      // √6·√x/4 = √(6x/16) = √(3x/8).
      {"(Div (Mul (Pow 6 (Div 1 2)) (Pow x (Div 1 2))) 4)", "(Pow (Div (Mul 3 x) 8) (Div 1 2))"},
      // Other exponents are groups of their own.
      {"(Mul (Pow 3 (Div 1 3)) (Pow x (Div 1 3)) (Pow 2 (Div 1 2)) (Pow y (Div 1 2)))",
       "(Mul (Pow (Mul 2 y) (Div 1 2)) (Pow (Mul 3 x) (Div 1 3)))"},
      {"(Pow x (Div 1 2))", "(Pow x (Div 1 2))"},
  };
  for (const DisplayCase& c : cases) EXPECT_EQ(Shown(c.in), c.out) << c.in;
}

TEST_F(DisplayForm, RadicalOfUnknownSignStaysInTheDenominator) {
  // Merging it would change the value: at y = -1, √2/√y = √2/i = -i√2
  // while √(2/y) = √-2 = i√2.
  EXPECT_EQ(Shown("(Div (Pow 2 (Div 1 2)) (Pow y (Div 1 2)))"),
            "(Div (Pow 2 (Div 1 2)) (Pow y (Div 1 2)))");
  EXPECT_EQ(Shown("(Div (Mul (Pow 2 (Div 1 2)) (Pow x (Div 1 2))) (Pow y (Div 1 2)))"),
            "(Div (Mul (Pow 2 (Div 1 2)) (Pow x (Div 1 2))) (Pow y (Div 1 2)))");
}

class DisplayWithSigns : public EvalTest {
 protected:
  DisplayWithSigns() : EvalTest(Document("(Range p real+) (Range q real+) (Range c complex)")) {}
  std::string Shown(std::string_view text) {
    const Expr x = X(text);
    return Show(OnThread([&] { return Display(ctx, x); }));
  }
};

TEST_F(DisplayWithSigns, KnownPositiveRadicandsMerge) {
  // p and q are positive, y is real and c complex, of unknown sign.
  const DisplayCase cases[] = {
      {"(Mul (Pow p (Div 1 2)) (Pow q (Div 1 2)))", "(Pow (Mul p q) (Div 1 2))"},
      {"(Div (Pow p (Div 1 2)) (Pow q (Div 1 2)))", "(Pow (Div p q) (Div 1 2))"},
      {"(Div 1 (Mul (Pow p (Div 1 2)) (Pow q (Div 1 2))))", "(Div 1 (Pow (Mul p q) (Div 1 2)))"},
      {"(Mul (Pow p (Div 1 2)) (Pow y (Div 1 2)))", "(Pow (Mul p y) (Div 1 2))"},
      {"(Div (Pow y (Div 1 2)) (Pow p (Div 1 2)))", "(Pow (Div y p) (Div 1 2))"},
      {"(Mul (Pow p (Div 1 2)) (Pow q (Div 1 2)) (Pow y (Div 1 2)))",
       "(Pow (Mul p q y) (Div 1 2))"},
      // The radicand of unknown sign stays under the denominator.
      {"(Div (Pow p (Div 1 2)) (Pow y (Div 1 2)))", "(Div (Pow p (Div 1 2)) (Pow y (Div 1 2)))"},
      {"(Div (Mul (Pow p (Div 1 2)) (Pow q (Div 1 2))) (Pow y (Div 1 2)))",
       "(Div (Pow (Mul p q) (Div 1 2)) (Pow y (Div 1 2)))"},
      // Real odd roots divide for any sign of a real radicand, not of a
      // complex one.
      {"(Div (Pow 2 (Div 1 3)) (Pow y (Div 1 3)))", "(Pow (Div 2 y) (Div 1 3))"},
      {"(Div (Pow p (Div 2 3)) (Pow y (Div 2 3)))", "(Pow (Div p y) (Div 2 3))"},
      {"(Div (Pow 2 (Div 1 3)) (Pow c (Div 1 3)))", "(Div (Pow 2 (Div 1 3)) (Pow c (Div 1 3)))"},
      // Two radicands of unknown sign never merge.
      {"(Mul (Pow y (Div 1 3)) (Pow z (Div 1 3)))", "(Mul (Pow y (Div 1 3)) (Pow z (Div 1 3)))"},
  };
  for (const DisplayCase& c : cases) EXPECT_EQ(Shown(c.in), c.out) << c.in;
}

TEST_F(DisplayForm, FoldingAnOverflowingDenominatorFails) {
  Options o;
  MemoryContext& run = Run(o);
  const Expr x = X("(Div (Mul (Pow 2 (Div 1 2)) (Pow x (Div 1 2))) 65536)");
  const std::optional<Error> e = FailureOf([&] { return Display(run, x); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Type, ErrorType::IntegerOverflow);
}

TEST_F(DisplayForm, DenominatorPolicyKeepsQuotientsWhole) {
  EXPECT_EQ(Shown("(Div (Add 2 x) x)", 0), "(Div (Add 2 x) x)");
  EXPECT_EQ(Shown("(Div (Add 2 y) x)", 1), "(Div (Add 2 y) x)");
  // Not split, the integer denominator still becomes a rational coefficient.
  EXPECT_EQ(Shown("(Div (Add 2 x) 4)", 0), "(Mul (Add 2 x) (Div 1 4))");
  EXPECT_EQ(Shown("(Div (Add 2 x) 4)", 1), "(Mul (Add 2 x) (Div 1 4))");
  EXPECT_EQ(Shown("(Div (Add 3 x) 4)", 2), "(Mul (Add 3 x) (Div 1 4))");
}

TEST_F(DisplayForm, DenominatorPolicySplitsQuotientsOverTheirTerms) {
  struct PolicyCase {
    int policy;
    const char* in;
    const char* out;
  };
  const PolicyCase cases[] = {
      // A term sharing a base with the denominator splits under 1 and 2.
      {1, "(Div (Add 2 x) x)", "(Add 1 (Div 2 x))"},
      {2, "(Div (Add 2 x) x)", "(Add 1 (Div 2 x))"},
      {1, "(Div (Add 2 (Pow x 2)) x)", "(Add x (Div 2 x))"},
      {1, "(Div (Add 1 (Mul x y)) (Mul 2 x))", "(Add (Mul y (Div 1 2)) (Div 1 (Mul 2 x)))"},
      // A common divisor of a coefficient splits under 2 only, each term
      // then in display form: x/4 + 1/2.
      {2, "(Div (Add 2 x) 4)", "(Add (Mul x (Div 1 4)) (Div 1 2))"},
      {2, "(Div (Add 2 y) (Mul 4 x))", "(Add (Div 1 (Mul 2 x)) (Div y (Mul 4 x)))"},
      {1, "(Div (Add 2 y) (Mul 4 x))", "(Div (Add 2 y) (Mul 4 x))"},
      // The numerator is distributed first.
      {1, "(Div (Mul x (Add 1 y)) x)", "(Add 1 y)"},
  };
  for (const PolicyCase& c : cases) EXPECT_EQ(Shown(c.in, c.policy), c.out) << c.in;
}

TEST_F(DisplayForm, AProductUnderAQuotientOnlyTakesTheMinusIn) {
  MemoryContext& run = Run(Options{});
  const Expr quotient = X("(Div 1 2)");
  const Expr abs = X("(Mul (Abs x) (Abs y))");
  EXPECT_EQ(Show(displayMul(run, abs, quotient)), "(Mul (Abs x) (Abs y))");
  EXPECT_EQ(Show(displayMul(run, X("(Mul -1 (Add x (Mul -1 y)))"), quotient)),
            "(Add y (Mul -1 x))");
  // The quotient merges them when it is displayed itself.
  EXPECT_EQ(Shown("(Div (Mul (Abs x) (Abs y)) (Add 1 z))"), "(Div (Abs (Mul x y)) (Add 1 z))");
}

TEST_F(DisplayForm, PlainResultsComeBackAsTheSameNode) {
  MemoryContext& run = Run(Options{});
  for (const char* text :
       {"(Add x (Mul 2 y) (Sin z))", "(Mul 3 (Pow x 2) (Cos (Add 1 y)))", "(Mat [x 1] [2 y])"}) {
    const Expr x = X(text);
    const std::int32_t length = m.Length();
    EXPECT_EQ(OnThread([&] { return Display(run, x); }), x) << text;
    EXPECT_EQ(m.Length(), length) << text;
  }
}

}  // namespace
}  // namespace ng::testing
