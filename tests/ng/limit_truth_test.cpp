// Limits checked against SymPy (tests/ng/gen/limits_sympy.py; Maxima agrees on
// every row, tests/ng/gen/limits_maxima.py): at points, one-sided, at the
// infinities, through every indeterminate form. Rows where the engine's rules
// give another outcome keep it, marked in the table.

#include "limit_fixture.h"
#include "limit_quotient_table.h"
#include "limit_truth_table.h"

namespace ng::testing {
namespace {

class LimitTruth : public LimitTest {
 protected:
  template <std::size_t N>
  void agrees(const limit_truth_table::Case (&cases)[N]) {
    for (const limit_truth_table::Case& c : cases) {
      const char* expected = c.engine ? c.engine : c.sympy;
      EXPECT_TRUE(Has(c.variable, c.point, c.direction, c.body, expected))
          << c.variable << " -> " << c.point << " (" << c.direction << ")";
    }
  }
};

TEST_F(LimitTruth, AgreesWithSymPy) {
  agrees(limit_truth_table::kCases);
}

// From below and at -∞ the auxiliary variable is negative: |x|, sqrt(x^2)
// and the even powers under radicals simplify with that sign.
TEST_F(LimitTruth, NegativeSignsAgreeWithSymPy) {
  agrees(limit_truth_table::kNegativeSigns);
}

// An exponential of a term that grows without bound outweighs every power;
// a sum of exponentials behaves as its largest term.
TEST_F(LimitTruth, ExponentialsAgainstPowersAgreeWithSymPy) {
  agrees(limit_truth_table::kGrowth);
}

// Seeded random quotients at 0 of sines, tangents and their inverses of
// a x and x/b (tests/ng/gen/limit_quotients_sympy.py): the limit is the
// leading term of the series, or the divergence that its sign and order
// give; error 2 only where the value itself leaves 32 bits.
TEST_F(LimitTruth, QuotientsAgreeWithTheirLeadingTerms) {
  for (const limit_quotient_table::Case& c : limit_quotient_table::kCases) {
    EXPECT_TRUE(Has("x", "0", c.direction, c.body, c.outcome)) << "direction " << c.direction;
  }
}

}  // namespace
}  // namespace ng::testing
