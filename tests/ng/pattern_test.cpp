/*
 * Tests how a pattern text is matched against an expression and what its constants are bound to.
 * The text is parsed through a cache belonging to the run, the input is simplified, and the
 * bindings go to an array the caller supplies. One entry point binds whole subexpressions, the
 * other accepts just 1 and -1. The two differ in what a failed match leaves in that array, so both
 * outcomes are pinned down.
 */
#include "ng/special_values/pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "ng/simplify/simplify.h"
#include "support/expect_panic.h"

namespace ng::testing {
namespace {

class PatternTest : public EngineTest {
 protected:
  // The signs matchSign finds, as "a b" ("-1 1"), or "no match".
  std::string Signs(const char* pattern, std::string_view x, int n) {
    // n is the number of different constants in the pattern, one slot for each.
    std::vector<int> signs(n, 0);
    // Signs written before a failure are dropped here; SignsAreWrittenUntilTheFirstOtherValue
    // looks at them directly.
    if (!matchSign(ctx, pattern, X(x), signs)) return "no match";
    std::string out;
    for (const int s : signs) out += (out.empty() ? "" : " ") + std::to_string(s);
    return out;
  }
  // The one binding of a match without a variable, or "no match".
  std::string Binding(const char* pattern, std::string_view x) {
    Expr out[1];
    if (!match(ctx, pattern, X(x), {}, out)) return "no match";
    return Show(out[0]);
  }
};

TEST_F(PatternTest, SpecialValuesMatchWithSigns) {
  struct Case {
    const char* pattern;
    const char* x;
    int constants;
    const char* signs;
  };
  // The composed inputs are named strings because the table stores their c_str() pointers, which
  // would dangle if taken from temporaries.
  const char* sqrt3 = "(Pow 3 (Div 1 2))";
  const std::string minusSqrt3 = std::string("(Mul -1 ") + sqrt3 + ")";
  const std::string twoMinusSqrt3 = "(Add 2 " + minusSqrt3 + ")";
  const std::string minusTwoPlusSqrt3 = std::string("(Add -2 ") + sqrt3 + ")";
  const std::string halfSqrt3 = std::string("(Div ") + sqrt3 + " 2)";
  const std::string minusHalfSqrt3 = "(Div " + minusSqrt3 + " 2)";
  const std::string threeHalfSqrt3 = std::string("(Div (Mul 3 ") + sqrt3 + ") 2)";
  const Case cases[] = {
      {"a 1/2", "(Div 1 2)", 1, "1"},
      {"a 1/2", "(Div -1 2)", 1, "-1"},
      {"a 1/2", "(Div 2 2)", 1, "no match"},
      {"a 1/2", "(Div 1 3)", 1, "no match"},
      {"a sqrt(3)/2", halfSqrt3.c_str(), 1, "1"},
      {"a sqrt(3)/2", minusHalfSqrt3.c_str(), 1, "-1"},
      {"a sqrt(3)/2", threeHalfSqrt3.c_str(), 1, "no match"},
      {"a 2 + b sqrt(3)", twoMinusSqrt3.c_str(), 2, "1 -1"},
      // The single integer -2 meets the product 2 a as -1 times 2.
      {"a 2 + b sqrt(3)", minusTwoPlusSqrt3.c_str(), 2, "-1 1"},
      {"(a sqrt(6) + b sqrt(2)) / 4", "(Div (Add (Pow 6 (Div 1 2)) (Mul -1 (Pow 2 (Div 1 2)))) 4)",
       2, "1 -1"},
      // The text's constants are found whatever the input's order.
      {"(a sqrt(6) + b sqrt(2)) / 4", "(Div (Add (Mul -1 (Pow 2 (Div 1 2))) (Pow 6 (Div 1 2))) 4)",
       2, "1 -1"},
      // The input is simplified first: -1 * 1/2 becomes -1/2.
      {"a 1/2", "(Mul -1 (Div 1 2))", 1, "-1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Signs(c.pattern, c.x, c.constants), c.signs) << c.pattern << " ~ " << c.x;
  }
}

TEST_F(PatternTest, MatchBindsWholeSubexpressions) {
  EXPECT_EQ(Binding("a", "(Add x 1)"), "(Add 1 x)");
  // The same input is no match for matchSign above: a binds to 3, which is a valid subexpression
  // but no sign.
  EXPECT_EQ(Binding("a sqrt(3)/2", "(Div (Mul 3 (Pow 3 (Div 1 2))) 2)"), "3");
  EXPECT_EQ(Binding("sin(a)", "(Sin (Add x 1))"), "(Add 1 x)");
  // The pattern has two constants and the output one slot, yet this returns false. The panic for a
  // wrong count is seen below with an input that does fit.
  EXPECT_EQ(Binding("a b", "(Mul 2 x)"), "no match");
  // The sevens are markers: the input has no term for 2 a, and a failed match must leave the
  // caller's array untouched.
  Expr out[2] = {Expr::Integer(7), Expr::Integer(7)};
  EXPECT_FALSE(match(ctx, "a 2 + b sqrt(3)", X("(Pow 3 (Div 1 2))"), {}, out));
  EXPECT_EQ(out[0], Expr::Integer(7));
  EXPECT_EQ(out[1], Expr::Integer(7));
}

TEST_F(PatternTest, SignsAreWrittenUntilTheFirstOtherValue) {
  // Unlike match, matchSign can fail with part of its output written. Here 2 = 2 * 1 stores 1 for
  // a, then 3 sqrt(3) gives b = 3, which ends the search with the second slot still 0. Callers
  // must not read the signs after false.
  int signs[2] = {0, 0};
  EXPECT_FALSE(matchSign(ctx, "a 2 + b sqrt(3)", X("(Add 2 (Mul 3 (Pow 3 (Div 1 2))))"), signs));
  EXPECT_EQ(signs[0], 1);
  EXPECT_EQ(signs[1], 0);
}

TEST_F(PatternTest, EachTextIsParsedOncePerRun) {
  // The cache does not exist until the first lookup creates it.
  EXPECT_EQ(ctx.patternCache, nullptr);
  const Expr first = getPattern(ctx, "a sqrt(3)/2");
  // An unchanged arena length after the second lookup shows that nothing was parsed or built
  // again.
  const std::int32_t length = m.Length();
  const Expr again = getPattern(ctx, "a sqrt(3)/2");
  EXPECT_EQ(again, first);
  EXPECT_EQ(m.Length(), length);
  EXPECT_TRUE(first.Simplified());
  EXPECT_EQ(ctx.patternCache->mapping.size(), 1u);
  // Another run over the same arena has a cache of its own.
  MemoryContext other(m, symbols, tmp, Options{});
  EXPECT_EQ(other.patternCache, nullptr);
  const Expr theirs = getPattern(other, "a sqrt(3)/2");
  // Both runs share the arena m, but the second builds its own expression instead of finding the
  // first one's.
  EXPECT_NE(theirs.Value, first.Value);
  EXPECT_NE(other.patternCache, ctx.patternCache);
}

TEST_F(PatternTest, ProgrammingErrors) {
  Expr one[1];
  // The input fits with a = 1 and b = 1, so two bindings meet an array of one.
  EXPECT_PANIC(match(ctx, "a 2 + b sqrt(3)", X("(Add 2 (Pow 3 (Div 1 2)))"), {}, one),
               "incorrect number of constants");
  // The parser returns these errors, but getPattern panics with the same message, so a malformed
  // pattern text never yields a result to test for.
  EXPECT_PANIC(getPattern(ctx, "a +"),
               "error at position [3]: unable to proceed: empty or invalid");
  EXPECT_PANIC(getPattern(ctx, "(a"), "expect \")\" at position [2]");
}

}  // namespace
}  // namespace ng::testing
