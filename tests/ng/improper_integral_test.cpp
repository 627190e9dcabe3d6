// Definite integrals over a singular point of the primitive, with symbolic,
// infinite or descending bounds: the verdict of a pole inside the interval
// is a divergence, never the difference of the primitive's end values; an
// interval that runs downwards approaches each end from inside. Checked with
// p > 0 and m < 0 against sympy and mpmath at three points (p, m), each
// also integrated with the point's numbers for p and m.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "improper_integral_table.h"
#include "integral_fixture.h"
#include "quantity_values.h"

namespace ng::testing {
namespace {

using improper_integral_table::Truth;

// p positive, m negative, q a negative integer; everything else real.
class ImproperIntegrals : public IntegralTest {
 protected:
  ImproperIntegrals()
      : IntegralTest(Document("(Range p real+) (Range m real-) (Range q integer-)")) {}

  // The answer as a code ("error 25"), "kept" or the value's text.
  std::string Shown(std::string_view text) {
    const Answer a = Integrate(text);
    if (a.Code != 0) return "error " + std::to_string(a.Code);
    return a.Kept ? "kept" : Show(a.Value);
  }
  // Whether the answer fits the truth at (p, m): a value of the truth's
  // value, or a divergence; "diverges" (24) also stands for an infinity.
  ::testing::AssertionResult Fits(const Answer& a, Truth truth, const char* expected,
                                  const Point& point) {
    if (a.Kept) return ::testing::AssertionFailure() << "the integral is kept";
    if (truth == Truth::Value) {
      if (a.Code != 0) return ::testing::AssertionFailure() << "error " << a.Code;
      const auto v = EvalApprox(m, a.Value, WithQuantities(m, symbols, a.Value, point));
      if (!v) return ::testing::AssertionFailure() << "cannot evaluate " << Show(a.Value);
      const long double want = std::strtold(expected, nullptr);
      const long double scale = std::max(1.0L, std::abs(want));
      if (std::abs(v->imag()) > 1e-15L * scale || std::abs(v->real() - want) > 1e-15L * scale) {
        return ::testing::AssertionFailure() << Show(a.Value) << " is " << v->real() << " + "
                                             << v->imag() << "i, not " << expected;
      }
      return ::testing::AssertionSuccess();
    }
    const int exact = truth == Truth::Plus ? 25 : truth == Truth::Minus ? 26 : 24;
    if (a.Code == exact || (a.Code == 24 && exact != 24)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << (a.Code == 0 ? Show(a.Value) : "error " + std::to_string(a.Code)) << " for error "
           << exact;
  }
};

// The answers of the engine itself, for the cases where a finite value was
// given to a divergent integral or a descending one was refused.
TEST_F(ImproperIntegrals, APoleInsideSymbolicOrInfiniteBoundsDiverges) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"(Int2 x (Pow x -2))", "error 25"},
      {"(Int3l x -1 (Pow x -2))", "error 25"},
      {"(Int2 x (Pow (Add x -1) -2))", "error 25"},
      {"(Int4 x (Mul -1 p) (Mul 2 p) (Pow x -2))", "error 25"},
      // 0 would be the principal value only.
      {"(Int4 x (Mul -1 p) p (Div 1 x))", "error 24"},
      {"(Int4 x 0 (Mul 2 p) (Div p (Add x (Mul -1 p))))", "error 24"},
      {"(Int4 x m p (Pow x -2))", "error 25"},
      // +∞ by the truth; the limit of the primitive at 0 from below has no
      // sign.
      {"(Int4 x -1 (Add p 1) (Pow x (Div -4 3)))", "error 24"},
      {"(Int4 x p 0 (Pow x -2))", "error 26"},
      // Outside the interval: the ends decide.
      {"(Int4 x 1 (Add p 1) (Div 1 x))", "(Log e (Add 1 p))"},
      {"(Int4 x (Mul -1 p) p (Pow x 2))", "(Mul (Pow p 3) (Div 2 3))"},
      {"(Int3l x p (Pow x -2))", "(Div 1 p)"},
      // Descending bounds.
      {"(Int4 x 1 0 (Pow x (Div 1 2)))", "(Mul -1 (Div 2 3))"},
      {"(Int4 x 1 0 (Log e x))", "1"},
      {"(Int4 x 2 1 (Pow (Add x -1) (Div -1 2)))", "-2"},
  };
  for (const auto& c : cases) EXPECT_EQ(Shown(c.in), c.out) << c.in;
}

// Where the place of a singular point is not proven, no value is given.
TEST_F(ImproperIntegrals, AnUndecidedPlaceKeepsTheIntegral) {
  for (const char* in : {"(Int4 x y 1 (Div 1 x))", "(Int4 x -1 y (Pow x -2))",
                         "(Int4 x 0 1 (Div 1 (Add x (Mul -1 y))))", "(Int3l x y (Pow x -2))",
                         "(Int4 x (Add p -2) p (Pow (Add x -1) -2))"}) {
    EXPECT_EQ(Shown(in), "kept") << in;
  }
  // Off the real line the pole is off the path.
  EXPECT_EQ(Shown("(Int4 x -1 1 (Div 1 (Add (Pow x 2) 1)))"), "kept");
}

// A pole at an end is approached from inside when the direction of the
// interval is known; a decimal bound is compared by its exact value; a pole
// whose distances to the ends are multiples of opposite signs is outside.
TEST_F(ImproperIntegrals, APoleAtAnEndOrProvenOutside) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"(Int4 x p (Add p 1) (Pow (Add x (Mul -1 p)) -2))", "error 25"},
      {"(Int4 x (Mul -2 p) (Add -1 (Mul -2 p)) (Pow (Add x (Mul 2 p)) -2))", "error 26"},
      {"(Int4 x p (Add p 1) (Pow (Add x (Mul -1 p)) (Div -1 2)))", "2"},
      // Upwards from −2p < −1 or downwards from −2p > −1: the side of the
      // pole is not known, and the two ways diverge with opposite signs
      // for an even power, with the same sign for an odd one.
      {"(Int4 x (Mul -2 p) -1 (Pow (Add x (Mul 2 p)) -2))", "kept"},
      {"(Int4 x (Mul -2 p) -1 (Pow (Add x (Mul 2 p)) -3))", "error 25"},
      {"(Int4 x 2 p (Div 1 (Add x -2)))", "error 25"},
      // 1 − p lies inside [0.5, 2 + p] for p < 0.5.
      {"(Int4 x 0.5 (Add 2 p) (Pow (Add x (Mul -1 (Add 1 (Mul -1 p)))) -2))", "kept"},
  };
  for (const auto& c : cases) EXPECT_EQ(Shown(c.in), c.out) << c.in;
  Point one;
  one[Code("p")] = Gauss{1, 0};
  // 1 − p < 1.0 ≤ x: 1/p − 1/(1 + 2p).
  EXPECT_TRUE(Fits(Integrate("(Int4 x 1.0 (Add 2 p) (Pow (Add x (Mul -1 (Add 1 (Mul -1 p)))) -2))"),
                   Truth::Value, "0.666666666666666666667", one));
  // (−2 − z)/(z + p) = −2 for z = 2 − 2p: ln |2p − 4| − ln |p − 2| = ln 2.
  EXPECT_TRUE(Fits(Integrate("(Int4 x (Mul -1 p) -2 (Div 1 (Add x (Mul -1 (Add 2 (Mul -2 p))))))"),
                   Truth::Value, "0.693147180559945309417", one));
}

TEST_F(ImproperIntegrals, AnswersFitTheTruthAtEachPoint) {
  const std::int32_t p = Code("p"), mm = Code("m");
  const Rational points[3][2] = {{Rational(1, 2), Rational(-1, 2)}, {1, -1}, {3, -3}};
  for (const improper_integral_table::Case& c : improper_integral_table::kCases) {
    const Answer symbolic = Integrate(c.integral);
    for (int k = 0; k < 3; ++k) {
      Point point;
      point[p] = Gauss{points[k][0], 0};
      point[mm] = Gauss{points[k][1], 0};
      const improper_integral_table::AtPoint& at = c.at[k];
      EXPECT_TRUE(Fits(symbolic, at.truth, at.value, point)) << c.integral << " at " << at.integral;
      EXPECT_TRUE(Fits(Integrate(at.integral), at.truth, at.value, point)) << at.integral;
    }
  }
}

}  // namespace
}  // namespace ng::testing
