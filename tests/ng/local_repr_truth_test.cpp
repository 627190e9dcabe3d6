// Series checked against SymPy (tests/ng/gen/limits_sympy.py; Maxima agrees,
// tests/ng/gen/limits_maxima.py), about 0 and, through t = 1/x, about
// infinity: the start power and every coefficient through the order.

#include <algorithm>
#include <string>

#include "limit_fixture.h"
#include "local_repr_truth_table.h"
#include "ng/analysis/substitution.h"

namespace ng::testing {
namespace {

class SeriesTruth : public LimitTest {};

TEST_F(SeriesTruth, AgreesWithSymPy) {
  const std::int32_t x = Code("x"), t = Code("t");
  for (const local_repr_truth_table::Case& c : local_repr_truth_table::kCases) {
    SCOPED_TRACE(std::string(c.body) + (c.large ? " about infinity" : "") + " to order " +
                 std::to_string(c.order));
    Expr body = X(c.body);
    std::int32_t variable = x;
    if (c.large) {
      // With x = 1/t, large x becomes t near 0, so the same expansion about 0 serves both kinds of
      // case. The coefficients then belong to powers of t.
      body = subst(run(), body, x, run().Div(Expr::Integer(1), Expr::Symbol(t)), 0).Result;
      variable = t;
    }
    const std::optional<localRepr> r = getLocalRepr(run(), body, c.order, variable);
    ASSERT_TRUE(r.has_value());
    // The list ends at the first null, or at 32 entries if there is none.
    int count = 0;
    while (count < 32 && c.coefficients[count] != nullptr) ++count;
    // A lone "0" stands for a series that vanishes through the order, so its start power is not
    // compared.
    const bool zero = count == 1 && std::string(c.coefficients[0]) == "0";
    if (zero) {
      EXPECT_TRUE(r->isZero() || r->start > c.order) << ShowSeries(r);
      continue;
    }
    EXPECT_EQ(r->start, c.start) << ShowSeries(r);
    // Starting at the lower of the two starts also catches stray terms before the expected first
    // one.
    for (std::int32_t p = std::min(r->start, c.start); p <= c.order; ++p) {
      const int k = p - c.start;
      // Powers outside the list must have coefficient 0: with start -1 and two entries, powers 1
      // and up expect 0.
      const Expr expected = k >= 0 && k < count ? X(c.coefficients[k]) : Expr::Integer(0);
      EXPECT_TRUE(Same(r->get(p), expected)) << "power " << p << ": " << ShowSeries(r);
    }
  }
}

}  // namespace
}  // namespace ng::testing
