/*
 * Logarithms written as text are run through the simplifier, and the printed result is compared
 * with the expected form. The cases go from numbers to symbols, then to bases and arguments that
 * must be refused, and end with rational bases taken from a table. Failures are compared as text
 * too: the error code, followed for code 12 by the logarithm that caused it.
 */
#include <gtest/gtest.h>

#include <string>

#include "rational_log_table.h"
#include "simplify_fixture.h"

namespace ng::testing {
namespace {

using LogRules = SimplifyTest;

// Whole powers of the base come out as an integer and the rest stays inside: 24 = 2^3 * 3 gives 3
// + log_2 3. A remaining fraction below one is turned over under a minus sign, so log_10(3/7)
// becomes -log_10(7/3).
TEST_F(LogRules, LogarithmsOfNumbers) {
  const SimplifyCase cases[] = {
      {"(Log 2 1)", "0"},
      {"(Log 2 8)", "3"},
      {"(Log 2 24)", "(Add 3 (Log 2 3))"},
      {"(Log 3 (Add 9 18))", "3"},
      {"(Log 2 (Div 1 8))", "-3"},
      {"(Log 2 (Div 8 3))", "(Add 3 (Mul -1 (Log 2 3)))"},
      {"(Log 2 (Div 2 3))", "(Add 1 (Mul -1 (Log 2 3)))"},
      {"(Log 10 (Div 1 3))", "(Mul -1 (Log 10 3))"},
      {"(Log 10 (Div 3 7))", "(Mul -1 (Log 10 (Div 7 3)))"},
      {"(Log 4 2)", "(Div 1 2)"},
      {"(Log 4 24)", "(Add 1 (Log 4 6))"},
      {"(Log 2 3)", "(Log 2 3)"},
      {"(Log e 5)", "(Log e 5)"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
  // Base -2 divides with alternating sign: 4 = (-2)^2, while 8 has no
  // such form.
  EXPECT_EQ(Show(S("(Log -2 4)")), "2");
  EXPECT_EQ(Show(S("(Log -2 8)")), "(Log -2 8)");
}

TEST_F(LogRules, LogarithmsOfSymbolicArguments) {
  const SimplifyCase cases[] = {
      {"(Log b b)", "1"},
      {"(Log (Add x 1) (Add 1 x))", "1"},
      {"(Log 2 (Pow p 3))", "(Mul 3 (Log 2 p))"},
      {"(Log e (Pow e x))", "x"},
      {"(Log 2 (Pow p y))", "(Mul y (Log 2 p))"},
      // x of unknown sign keeps its power inside.
      {"(Log 2 (Pow x 3))", "(Log 2 (Pow x 3))"},
      {"(Log 2 x)", "(Log 2 x)"},
      // Not known to be real: left as it is.
      {"(Log 2 z)", "(Log 2 z)"},
      {"(Log 2 (Add 1 i))", "(Log 2 (Add 1 i))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

TEST_F(LogRules, Failures) {
  EXPECT_EQ(Failure("(Log 0 x)"), "9");
  EXPECT_EQ(Failure("(Log 1 x)"), "10");
  // This base equals 1 only once x and -x cancel, so the check has to see the simplified base.
  EXPECT_EQ(Failure("(Log (Add x 1 (Mul -1 x)) 3)"), "10");
  EXPECT_EQ(Failure("(Log 2 0)"), "11");
  EXPECT_EQ(Failure("(Log 2 -3)"), "12 (Log 2 -3)");
  EXPECT_EQ(Failure("(Log 2 q)"), "12 (Log 2 q)");
  EXPECT_EQ(Failure("(Log 2 (Mul -1 (Pow x 2)))"), "12 (Log 2 (Mul -1 (Pow x 2)))");
}

// Mended: only integer bases gave exact logarithms, so log_(1/3) 27 stayed
// and log_(2/3)(4/9) became -log_(2/3)(9/4).
TEST_F(LogRules, PowersOfOneRationalNumberGiveTheRationalLogarithm) {
  for (const rational_log_table::Case& c : rational_log_table::kCases) {
    const std::string log = std::string("(Log ") + c.base + " " + c.argument + ")";
    const std::string got = Simplified(log);
    // A null value marks a pair with no rational logarithm; there the result must still contain a
    // Log.
    if (c.value) {
      // The table's value is simplified as well, so only its value matters and not how it is
      // spelled.
      EXPECT_EQ(got, Simplified(c.value)) << log;
    } else {
      EXPECT_NE(got.find("Log"), std::string::npos) << log << " = " << got;
    }
  }
}

}  // namespace
}  // namespace ng::testing
