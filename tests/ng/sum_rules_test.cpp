#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "lcg.h"
#include "ng/simplify/log_merge.h"
#include "simplify_fixture.h"

namespace ng::testing {
namespace {

using SumRules = SimplifyTest;

TEST_F(SumRules, LikeTermsAndCommonDenominators) {
  const SimplifyCase cases[] = {
      {"(Add x x)", "(Mul 2 x)"},
      {"(Add (Mul 2 x) (Mul -2 x))", "0"},
      {"(Add 3 4)", "7"},
      {"(Add x y (Mul -1 y))", "x"},
      {"(Add (Mul 3 x y) (Mul -1 y x) 2 5)", "(Add 7 (Mul 2 x y))"},
      {"(Add (Div 1 2) (Div 1 3))", "(Div 5 6)"},
      {"(Add (Div x 2) 1)", "(Div (Add 2 x) 2)"},
      {"(Add (Div 1 2) (Div x 2))", "(Div (Add 1 x) 2)"},
      {"(Add (Div 1 x) (Div 1 y))", "(Div (Add x y) (Mul x y))"},
      {"(Add (Div 1 (Mul 6 (Pow x 2))) (Div 1 (Mul 4 x y)))",
       "(Div (Add (Mul 2 y) (Mul 3 x)) (Mul 12 y (Pow x 2)))"},
      // A product over its only sum factor is distributed and its common
      // factor taken out again; nested sums are spliced in.
      {"(Mul a (Add b c))", "(Mul a (Add b c))"},
      {"(Add (Mul a (Add b c)) (Mul -1 a b))", "(Mul a c)"},
      {"(Add x (Add y (Mul -1 x)))", "y"},
      {"(Add (Mul (Div 1 2) x) (Mul (Div 1 3) (Pow x 2)) (Mul (Div 1 4) (Pow x 3)))",
       "(Div (Mul x (Add 6 (Mul 3 (Pow x 2)) (Mul 4 x))) 12)"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

TEST_F(SumRules, DistributedTermsThatBecomeProductsOverSumsAreDistributedToo) {
  // sin x times x sin x is x sin^2 x = x (1 - cos^2 x): a product over a sum
  // again, which the sum distributes as well, so that the result is its own
  // simplification under every policy.
  const char* text = "(Add c (Mul (Sin x) (Add y (Mul x (Sin x)))))";
  for (const int policy : {0, 1}) {
    const std::string once = Show(S(text, policy));
    EXPECT_EQ(Show(S(once, policy)), once) << policy;
    EXPECT_EQ(once, "(Add c x (Mul -1 x (Pow (Cos x) 2)) (Mul y (Sin x)))") << policy;
  }
}

TEST_F(SumRules, CoefficientOverflowIsAnEngineFailure) {
  EXPECT_EQ(FailureCode("(Add 2147483647 1)"), 2);
  EXPECT_EQ(FailureCode("(Add (Mul 2147483647 x) x)"), 2);
  EXPECT_EQ(FailureCode("(Add -2147483647 -1)"), 2);  // -2^31 counts as overflow
  // The common denominator of 1/1 .. 1/23 leaves 32 bits.
  std::string harmonic = "(Add";
  for (int k = 1; k <= 23; ++k) harmonic += " (Div 1 " + std::to_string(k) + ")";
  EXPECT_EQ(FailureCode(harmonic + ")"), 2);
  // Only the sum counts, not the order of adding: 2147483647 + 1 - 1 fits.
  EXPECT_EQ(Simplified("(Add 2147483647 1 -1)"), "2147483647");
  EXPECT_EQ(Simplified("(Add (Mul 2147483647 x) x (Mul -2 x))"), "(Mul 2147483646 x)");
}

// A sum comes out the same for any order and bracketing of its terms, long
// ones (collected without sorting them first) as well as short ones, with
// quotients, logarithms of numbers and a product over a sum among them.
TEST_F(SumRules, OneResultForAnyOrderAndBracketingOfTheTerms) {
  const std::vector<std::string> like = {
      "(Mul 3 a b)", "(Mul -1 b a)", "c",   "(Mul 2 c)",       "(Pow a 2)",  "(Mul -3 (Pow a 2))",
      "(Mul 4 b)",   "(Sin a)",      "1",   "(Mul -1 (Sin a))", "(Mul a b)", "5"};
  const auto with = [&](std::vector<std::string> terms, std::initializer_list<const char*> more) {
    terms.insert(terms.end(), more.begin(), more.end());
    return terms;
  };
  const struct {
    std::vector<std::string> terms;
    const char* want;
  } cases[] = {
      {like, "(Add 6 (Mul -2 (Pow a 2)) (Mul 3 a b) (Mul 3 c) (Mul 4 b))"},
      {with(like, {"(Div a 2)"}), "(Div (Add 12 a (Mul -4 (Pow a 2)) (Mul 6 a b) (Mul 6 c) (Mul 8 b)) 2)"},
      {with(like, {"(Log 2 3)", "(Log 2 5)"}),
       "(Add 6 (Mul -2 (Pow a 2)) (Mul 3 a b) (Mul 3 c) (Mul 4 b) (Log 2 15))"},
      {with(like, {"(Mul a (Add b c))"}),
       "(Add 6 (Mul -2 (Pow a 2)) (Mul 3 c) (Mul 4 a b) (Mul 4 b) (Mul a c))"},
      {{"y", "(Mul 2 x)", "(Sin x)", "3"}, "(Add 3 y (Mul 2 x) (Sin x))"},
      {{"y", "x", "(Mul -1 y)", "(Div x 3)"}, "(Div (Mul 4 x) 3)"},
  };
  Lcg random(102);
  for (const auto& c : cases) {
    std::string first;
    for (int round = 0; round < 12; ++round) {
      std::vector<std::string> terms = c.terms;
      for (std::size_t i = terms.size(); i > 1; --i) {
        std::swap(terms[i - 1], terms[static_cast<std::size_t>(random.Below(static_cast<int>(i)))]);
      }
      // A run of the terms, not all of them, in a nested sum, which the
      // sum splices in.
      const int count = static_cast<int>(terms.size());
      const int from = random.Below(count);
      const int to = random.Between(from, from == 0 ? count - 1 : count);
      std::string text = "(Add";
      for (int i = 0; i < static_cast<int>(terms.size()); ++i) {
        if (i == from && to - from >= 2) text += " (Add";
        text += " " + terms[i];
        if (i == to - 1 && to - from >= 2) text += ")";
      }
      text += ")";
      const std::string out = Simplified(text);
      if (round == 0) first = out;
      EXPECT_EQ(out, first) << text;
    }
    EXPECT_EQ(first, c.want);
  }
}

TEST_F(SumRules, LogarithmsOfNumbersMergePerBase) {
  const SimplifyCase cases[] = {
      {"(Add (Log 2 3) (Log 2 5))", "(Log 2 15)"},
      // Once one base merges, every base's logarithms are rebuilt.
      {"(Add (Log 2 3) (Log 2 5) (Mul 2 (Log 3 2)))", "(Add (Log 2 15) (Log 3 4))"},
      // One logarithm per base: nothing merges.
      {"(Add (Log 2 3) (Mul 2 (Log 3 2)))", "(Add (Mul 2 (Log 3 2)) (Log 2 3))"},
      // Only numeric arguments merge; the others keep their place.
      {"(Add (Log 2 x) (Log 2 3) (Log 2 (Div 1 5)))", "(Add (Mul -1 (Log 2 (Div 5 3))) (Log 2 x))"},
      {"(Add (Log 2 x) (Log 2 3))", "(Add (Log 2 3) (Log 2 x))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
  // A negative coefficient becomes a negative exponent: log_2 (3/6) = -1.
  EXPECT_EQ(Simplified("(Add (Log 2 3) (Mul -1 (Log 2 6)))"), "-1");
  EXPECT_EQ(Simplified("(Add (Log 3 2) (Mul -1 (Log 3 5)))"), "(Mul -1 (Log 3 (Div 5 2)))");
}

// Merging only tidies the form: when the merged number would overflow, the
// terms stay as they are instead of failing with code 2.
TEST_F(SumRules, LogarithmMergeThatWouldOverflowIsSkipped) {
  const SimplifyCase cases[] = {
      {"(Add (Mul 20 (Log e 3)) (Log e 5))", "(Add (Mul 20 (Log e 3)) (Log e 5))"},
      {"(Add (Log e 2) (Mul 31 (Log e 2)))", "(Mul 32 (Log e 2))"},
      {"(Add (Log e 2) (Mul -31 (Log e 2)))", "(Mul -30 (Log e 2))"},
      {"(Add (Log e (Div 2 3)) (Mul 30 (Log e (Div 2 3))))", "(Mul -31 (Log e (Div 3 2)))"},
      // A base that fits still merges beside one that does not.
      {"(Add (Mul 20 (Log e 3)) (Log e 5) (Log 2 3) (Log 2 5))",
       "(Add (Mul 20 (Log e 3)) (Log 2 15) (Log e 5))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

// Where the merged number would overflow but the coefficients share a
// divisor, it stays out of the logarithm: otherwise it is taken out of the
// sum as a common factor, and the smaller coefficients left inside merge
// when the result is simplified again.
TEST_F(SumRules, LogarithmMergeThatWouldOverflowKeepsTheCommonDivisorOut) {
  const SimplifyCase cases[] = {
      {"(Add (Mul -5 (Log e (Div 324 25))) (Mul 5 (Log e (Div 1024 25))))",
       "(Mul 5 (Log e (Div 256 81)))"},
      {"(Add (Mul 10 (Log 2 3)) (Mul 10 (Log 2 5)))", "(Mul 10 (Log 2 15))"},
      {"(Add (Mul 10 (Log 2 6)) (Mul 10 (Log 2 5)))", "(Mul 10 (Add 1 (Log 2 15)))"},
      {"(Add (Div (Mul -5 (Log e (Div 324 25))) 4) (Div (Mul 5 (Log e (Div 1024 25))) 4))",
       "(Div (Mul 5 (Log e (Div 256 81))) 4)"},
  };
  for (const SimplifyCase& c : cases) {
    EXPECT_EQ(Simplified(c.in), c.out) << c.in;
    EXPECT_EQ(Show(Simplify(Run(1), X(c.out))), c.out) << "a fixed point";
  }
}

TEST_F(SumRules, LogarithmMergeKeepsTheOtherTermsFirst) {
  auto terms = [&](std::string_view text) { return m.List(S(text, 0)).ToVector(); };
  // One numeric logarithm per base: nothing to merge.
  EXPECT_FALSE(logNumCombine2(ctx, terms("(Add (Log 2 3) (Log 3 x) y)")).second);
  std::vector<Expr> list{X("y"), X("(Log 2 3)"), X("(Log 2 x)"), X("(Mul 2 (Log 2 5))")};
  logNumCombine(ctx, list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(Show(list[0]) + " " + Show(list[1]) + " " + Show(list[2]), "y (Log 2 x) (Log 2 75)");
}

}  // namespace
}  // namespace ng::testing
