#include "ng/special_values/pattern_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "ng/simplify/inspect.h"

namespace ng::testing {
namespace {

class PatternMatchTest : public EngineTest {
 protected:
  PatternMatchTest() : EngineTest(Declared("(Depends u t)")) {}

  // The bindings of a successful match, printed as "a=..., b=..." for the
  // bound constants; "no match" otherwise. Patterns are written in the
  // canonical form that the simplifier would give them (#-110 is a, #-111
  // b, #-100 the placeholder).
  std::string Match(std::string_view pattern, std::string_view x, std::string_view variable = {}) {
    PatternVariable v;
    if (!variable.empty()) v = {Code(variable), dependent};
    PatternBindings b;
    if (!matchPattern(ctx, X(pattern), X(x), v, b)) return "no match";
    std::string out;
    for (int k = 0; k < 10; ++k) {
      if (!b.Bound[k]) continue;
      if (!out.empty()) out += ", ";
      out += std::string(1, static_cast<char>('a' + k)) + "=" + Show(b.Value[k]);
    }
    return out;
  }
};

struct MatchCase {
  const char* pattern;
  const char* x;
  const char* bindings;
};

TEST_F(PatternMatchTest, ConstantsBindAndRebindOnlyEqually) {
  const MatchCase cases[] = {
      // A lone constant takes anything whole, a sum included.
      {"#-110", "(Add x 1)", "a=(Add x 1)"},
      {"(Add #-110 (Sin #-110))", "(Add y (Sin y))", "a=y"},
      {"(Add #-110 (Sin #-110))", "(Add z (Sin y))", "no match"},
      {"(Pow #-110 #-111)", "(Pow x 3)", "a=x, b=3"},
      // Leaves match structurally equal leaves only.
      {"3", "3", ""},
      {"3", "4", "no match"},
      {"(Sin 2)", "(Cos 2)", "no match"},
      // Without a variable the placeholder is an ordinary symbol.
      {"#-100", "#-100", ""},
      {"#-100", "x", "no match"},
  };
  for (const MatchCase& c : cases) EXPECT_EQ(Match(c.pattern, c.x), c.bindings) << c.pattern;
}

TEST_F(PatternMatchTest, SumsAndProductsMatchAsMultisets) {
  const char* twoASqrt3 = "(Add (Mul 2 #-110) (Mul #-111 (Pow 3 (Div 1 2))))";
  const MatchCase cases[] = {
      // 2 - sqrt 3 and -2 + sqrt 3: a single negative integer meets a
      // product pattern as -1 times its magnitude.
      {twoASqrt3, "(Add 2 (Mul -1 (Pow 3 (Div 1 2))))", "a=1, b=-1"},
      {twoASqrt3, "(Add -2 (Pow 3 (Div 1 2)))", "a=-1, b=1"},
      {"(Mul 2 #-110)", "-2", "a=-1"},
      {"(Mul 2 #-110)", "2", "a=1"},
      {"(Mul 2 #-110)", "(Mul 2 y z)", "a=(Mul y z)"},
      {"(Mul 2 #-110)", "3", "no match"},
      {"2", "-2", "no match"},
      // The rest of a sum goes to its one bare constant.
      {"(Add x #-110)", "(Add x y z)", "a=(Add y z)"},
      {"(Add x #-110)", "x", "a=0"},
      // Without a constant nothing may be left over, nor missing.
      {"(Mul 2 x)", "(Mul 2 x y)", "no match"},
      {"(Mul 2 x y)", "(Mul 2 x)", "no match"},
      // Two bare constants side by side never match.
      {"(Mul #-110 #-111)", "(Mul 2 x)", "no match"},
      // Inner products match their operands as a list, too.
      {"(Dot #-110 y)", "(Dot x y)", "a=x"},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(Match(c.pattern, c.x), c.bindings) << c.pattern << " ~ " << c.x;
  }
}

TEST_F(PatternMatchTest, GreedyWithoutUndoingBindings) {
  // a^2 first tries x^3, binding a = x before 2 fails against 3; the binding
  // stays, so z^2 no longer fits: the matcher never backtracks.
  EXPECT_EQ(Match("(Add (Pow #-110 2) #-111)", "(Add (Pow x 3) (Pow z 2))"), "no match");
  EXPECT_EQ(Match("(Add (Pow #-110 2) #-111)", "(Add (Pow x 2) (Pow z 3))"), "a=x, b=(Pow z 3)");
  EXPECT_EQ(Match("(Add (Mul #-110 x) (Mul #-110 y))", "(Add (Mul 2 x) (Mul 3 y))"), "no match");
  EXPECT_EQ(Match("(Add (Mul #-110 x) (Mul #-110 y))", "(Add (Mul 2 x) (Mul 2 y))"), "a=2");
}

TEST_F(PatternMatchTest, WithAVariable) {
  const char* linear = "(Add (Mul #-110 #-100) #-111)";  // a x + b
  EXPECT_EQ(Match(linear, "(Add (Mul 3 t) y)", "t"), "a=3, b=y");
  EXPECT_EQ(Match(linear, "(Add (Mul 3 t) y 5)", "t"), "a=3, b=(Add 5 y)");
  // Constants never take the variable.
  EXPECT_EQ(Match("#-110", "t", "t"), "no match");
  EXPECT_EQ(Match("#-110", "(Add t 1)", "t"), "no match");
  EXPECT_EQ(Match("#-100", "t", "t"), "");
  EXPECT_EQ(Match("#-100", "y", "t"), "no match");
  // Independent and dependent parts are matched apart.
  EXPECT_EQ(Match(linear, "(Add (Mul y t) 2)", "t"), "a=y, b=2");
  // u depends on t through the presets, so no constant may take it.
  EXPECT_EQ(Match(linear, "(Add (Mul 3 t) u)", "t"), "no match");
  EXPECT_EQ(Match("#-110", "u", "t"), "no match");
}

}  // namespace
}  // namespace ng::testing
