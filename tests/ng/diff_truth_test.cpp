// Derivatives against an outside truth: SymPy's derivatives of a table of
// expressions over the supported functions, evaluated at random points, and
// a central difference of each expression's numeric value. The engine's
// derivative is evaluated numerically, all points of an expression at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diff_fixture.h"
#include "diff_truth_table.h"
#include "ng/numeric/eval_numeric.h"
#include "numeric_testing.h"

namespace ng::testing {
namespace {

using numeric_testing::C;

using DiffTruth = DiffTest;

ComplexList listOf(const std::vector<df::Complex>& values) {
  ComplexListBuilder b(static_cast<int>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) b[static_cast<int>(i)] = values[i];
  return std::move(b).Done();
}

// |got - want|, relative to |want| beyond 1.
double distance(const df::Complex& got, const df::Complex& want) {
  // A bad value on either side counts as infinitely far away, so the EXPECT_LE checks below fail
  // whatever their tolerance.
  if (got.Bad() || want.Bad()) return INFINITY;
  const double d = df::AbsC(df::SubC(got, want, nullptr), nullptr).Float64();
  const double w = df::AbsC(want, nullptr).Float64();
  // With want 200 and got 201 the result is 0.005; with want 0 and got 0.1 it stays 0.1, and
  // nothing is divided by zero.
  return w > 1 ? d / w : d;
}

// Each pass takes a run of neighbouring rows with the same expression, derives it once and
// evaluates its points together. Rows of one expression must stand side by side to share a pass; a
// repeat further down starts another.
TEST_F(DiffTruth, DerivativesAgreeWithSymPyAndCentralDifferences) {
  const df::Complex h = C("1e-10"), twoH = C("2e-10");
  const std::int32_t x = Code("x"), a = Code("a"), b = Code("b");
  const std::size_t count = std::size(kDiffTruth);
  for (std::size_t first = 0, last = 0; first < count; first = last) {
    const std::string expr = kDiffTruth[first].expr;
    std::vector<df::Complex> at, up, down;
    for (last = first; last < count && kDiffTruth[last].expr == expr; ++last) {
      const df::Complex v = C(kDiffTruth[last].x);
      at.push_back(v);
      up.push_back(df::AddC(v, h, nullptr));
      down.push_back(df::SubC(v, h, nullptr));
    }
    SCOPED_TRACE(expr);
    const int n = static_cast<int>(at.size());
    const auto bind = [&](const std::vector<df::Complex>& xs) {
      const auto constant = [&](const char* v) {
        // The constants are repeated n times, so each binding has one value per point, as x does.
        return Numeric::Scalar(EmptyUnit(), listOf(std::vector<df::Complex>(n, C(v))));
      };
      return NumericBindings()
          .Inserted(x, Numeric::Scalar(EmptyUnit(), listOf(xs)))
          .Inserted(a, constant("1.3"))
          .Inserted(b, constant("0.7"));
    };
    const Expr d = Derive(expr);
    const Numeric got = EvalN2(run, d, bind(at), n);
    const Numeric fUp = EvalN2(run, X(expr), bind(up), n);
    const Numeric fDown = EvalN2(run, X(expr), bind(down), n);
    // A failure here ends the whole test, later expressions included, before any value is read.
    ASSERT_FALSE(got.Exception.Any() || fUp.Exception.Any() || fDown.Exception.Any()) << Show(d);
    for (int i = 0; i < n; ++i) {
      // The points were pushed in table order, so value i belongs to row first + i.
      const DiffTruthCase& c = kDiffTruth[first + i];
      const df::Complex value = got.Value[i];
      EXPECT_LE(distance(value, C(c.derivative)), 1e-28)
          << Show(d) << " at x = " << c.x << ": " << numeric_testing::show(value) << ", SymPy "
          << c.derivative;
      const df::Complex central =
          df::DivC(df::SubC(fUp.Value[i], fDown.Value[i], nullptr), twoH, nullptr);
      // The difference quotient is itself off by about h squared, 1e-20, times a third derivative,
      // plus rounding divided by 2e-10. Hence the looser bound than the 1e-28 against SymPy.
      EXPECT_LE(distance(value, central), 1e-15)
          << Show(d) << " at x = " << c.x << ": central difference "
          << numeric_testing::show(central);
    }
  }
}

}  // namespace
}  // namespace ng::testing
