// Limits checked against SymPy (tests/ng/gen/limits_sympy.py; Maxima agrees on
// every row, tests/ng/gen/limits_maxima.py): at points, one-sided, at the
// infinities, through every indeterminate form. Rows where the engine's rules
// give another outcome keep it, marked in the table.

#include "limit_fixture.h"
#include "limit_truth_table.h"

namespace ng::testing {
namespace {

class LimitTruth : public LimitTest {};

TEST_F(LimitTruth, AgreesWithSymPy) {
  for (const limit_truth_table::Case& c : limit_truth_table::kCases) {
    const char* expected = c.engine ? c.engine : c.sympy;
    EXPECT_TRUE(Has(c.variable, c.point, c.direction, c.body, expected))
        << c.variable << " -> " << c.point << " (" << c.direction << ")";
  }
}

}  // namespace
}  // namespace ng::testing
