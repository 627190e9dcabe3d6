// Derivatives against an outside truth: SymPy's derivatives of a table of
// expressions over the supported functions, evaluated at random points, and
// a central difference of each expression's own value.

#include <gtest/gtest.h>

#include <map>

#include "diff_fixture.h"
#include "diff_truth_table.h"
#include "hp_eval.h"

namespace ng::testing {
namespace {

using DiffTruth = DiffTest;

// |got - want| <= tolerance, relative to |want| beyond 1.
bool close(const HP& got, const HP& want, const HP& tolerance) {
  return abs(got - want) <= tolerance * (abs(want) > 1 ? abs(want) : HP(1));
}

TEST_F(DiffTruth, DerivativesAgreeWithSymPyAndCentralDifferences) {
  const std::int32_t x = Code("x");
  std::map<std::int32_t, HP> values{{Code("a"), HP(13) / 10}, {Code("b"), HP(7) / 10}};
  const HP h("1e-15");
  for (const DiffTruthCase& c : kDiffTruth) {
    SCOPED_TRACE(std::string(c.expr) + " at x = " + c.x);
    const Expr f = X(c.expr);
    const Expr d = Derive(c.expr);
    const HP at(c.x);
    try {
      values[x] = at;
      const HP got = HpEvaluator(m, values)(d);
      EXPECT_TRUE(close(got, HP(c.derivative), HP("1e-28")))
          << Show(d) << " = " << got.str(40) << ", SymPy " << c.derivative;
      values[x] = at + h;
      const HP up = HpEvaluator(m, values)(f);
      values[x] = at - h;
      const HP down = HpEvaluator(m, values)(f);
      const HP central = (up - down) / (2 * h);
      EXPECT_TRUE(close(got, central, HP("1e-20"))) << "central difference " << central.str(40);
    } catch (const HpUndefined& u) {
      ADD_FAILURE() << Show(d) << ": " << u.Reason;
    }
  }
}

}  // namespace
}  // namespace ng::testing
