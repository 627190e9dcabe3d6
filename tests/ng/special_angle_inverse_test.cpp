/*
 * Checks the way back from an exact cosine, sine or tangent to its angle, first on hand-written
 * expressions with their expected text, then against decimal values. The fixture turns each
 * optional result into a string, so that an input without a special angle is compared like the
 * others, as "none". The numeric test starts from the forward function: it takes the cosine and
 * sine of k pi / 12, simplifies them and expects the inverse functions to recognise that form.
 */
#include "ng/special_values/special_angle_inverse.h"

#include <gtest/gtest.h>

#include <string>

#include "decimal_value.h"
#include "engine_fixture.h"
#include "ng/simplify/simplify.h"
#include "ng/special_values/special_angle.h"
#include "special_angle_values.h"
#include "support/expect_panic.h"

namespace ng::testing {
namespace {

using Inverse = std::optional<Expr> (*)(MemoryContext&, Expr);

class SpecialAngleInverseTest : public EngineTest {
 protected:
  std::string Angle(Inverse f, std::string_view x) {
    const std::optional<Expr> a = f(ctx, X(x));
    return a ? Show(*a) : "none";
  }
  std::string Argument(std::string_view c, std::string_view s) {
    const std::optional<Expr> a = argumentSpecialAngle(ctx, X(c), X(s));
    return a ? Show(*a) : "none";
  }
  // The simplified cosine and sine of k pi / 12.
  AngleXY Values(int k) {
    // Dereferenced below without a check: k / 12 reduces to a denominator that divides 12, and
    // those are the angles that have exact values.
    const std::optional<AngleXY> a = specialAngleFracPiXY(ctx, k, 12);
    return {Simplify(ctx, a->Cos), Simplify(ctx, a->Sin)};
  }
};

constexpr const char* kSqrt3 = "(Pow 3 (Div 1 2))";

TEST_F(SpecialAngleInverseTest, ExactInverseValues) {
  struct Case {
    Inverse f;
    const char* x;
    const char* angle;
  };
  // An input inside the function's domain can still give none: 1/3 is a cosine, but not of a
  // multiple of pi / 12, and sqrt 3 / 2 is a sine but not one of the tangents. The product 3 sqrt
  // 3 / 2, about 2.6, shows that the coefficient before the root counts, since without the 3 it
  // would be sin(pi / 3).
  const Case cases[] = {
      {arccosSpecialAngle, "0", "(Div pi 2)"},
      {arccosSpecialAngle, "1", "0"},
      {arccosSpecialAngle, "-1", "pi"},
      {arccosSpecialAngle, "(Div -1 2)", "(Div (Mul 2 pi) 3)"},
      {arccosSpecialAngle, "(Div (Mul -1 (Pow 2 (Div 1 2))) 2)", "(Div (Mul 3 pi) 4)"},
      {arccosSpecialAngle, "(Div (Add (Pow 6 (Div 1 2)) (Mul -1 (Pow 2 (Div 1 2)))) 4)",
       "(Div (Mul 5 pi) 12)"},
      {arccosSpecialAngle, "2", "none"},
      {arccosSpecialAngle, "x", "none"},
      {arccosSpecialAngle, "(Div 1 3)", "none"},
      {arcsinSpeicalAngle, "(Div -1 2)", "(Mul -1 (Div pi 6))"},
      {arcsinSpeicalAngle, "-1", "(Mul -1 (Div pi 2))"},
      {arcsinSpeicalAngle, "(Div (Add (Pow 2 (Div 1 2)) (Pow 6 (Div 1 2))) 4)",
       "(Div (Mul 5 pi) 12)"},
      {arcsinSpeicalAngle, "(Div (Mul 3 (Pow 3 (Div 1 2))) 2)", "none"},
      {arcsinSpeicalAngle, "2", "none"},
      {arctanSpecialAngle, "(Add 2 (Mul -1 (Pow 3 (Div 1 2))))", "(Div pi 12)"},
      {arctanSpecialAngle, "(Mul -1 (Pow 3 (Div 1 2)))", "(Mul -1 (Div pi 3))"},
      {arctanSpecialAngle, "(Div (Pow 3 (Div 1 2)) 3)", "(Div pi 6)"},
      {arctanSpecialAngle, "-1", "(Mul -1 (Div pi 4))"},
      // Distributed before the last pattern: -(2 + sqrt 3).
      {arctanSpecialAngle, "(Mul -1 (Add 2 (Pow 3 (Div 1 2))))", "(Mul -1 (Div (Mul 5 pi) 12))"},
      {arctanSpecialAngle, "(Div (Pow 3 (Div 1 2)) 2)", "none"},
      {arctanSpecialAngle, "2", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(Angle(c.f, c.x), c.angle) << c.x;
}

TEST_F(SpecialAngleInverseTest, ArgumentOfACosineAndSinePair) {
  EXPECT_EQ(Argument("-1", "0"), "pi");
  EXPECT_EQ(Argument("0", "-1"), "(Mul -1 (Div pi 2))");
  // The arccosine of -1/2 alone is 2 pi / 3; the negative sine puts the angle in the lower half
  // plane, which flips its sign.
  EXPECT_EQ(Argument("(Div -1 2)", std::string("(Div (Mul -1 ") + kSqrt3 + ") 2)"),
            "(Mul -1 (Div (Mul 2 pi) 3))");
  EXPECT_EQ(Argument("(Div 1 2)", std::string("(Div ") + kSqrt3 + " 2)"), "(Div pi 3)");
  EXPECT_EQ(Argument("1", "0"), "0");
  EXPECT_EQ(Argument("(Div 1 3)", "0"), "none");
  // One recognised value is not enough. An unrecognised partner gives none, whereas two recognised
  // values that contradict each other panic, as below.
  EXPECT_EQ(Argument("1", "x"), "none");
  // The cosine of pi/3 and the sine of pi/6 belong to no one angle.
  EXPECT_PANIC(Argument("(Div 1 2)", "(Div 1 2)"), "");
}

// Every special value's exact inverse, evaluated, against mpmath.
TEST_F(SpecialAngleInverseTest, InverseValuesMatchMpmath) {
  // tan(k pi / 12) for k = 0 to 11 in the form the simplifier gives it (the
  // pole at k = 6 left out).
  const std::string sqrt3 = kSqrt3;
  const std::string tangents[12] = {
      "0",
      "(Add 2 (Mul -1 " + sqrt3 + "))",
      "(Div " + sqrt3 + " 3)",
      "1",
      sqrt3,
      "(Add 2 " + sqrt3 + ")",
      "",
      "(Add -2 (Mul -1 " + sqrt3 + "))",
      "(Mul -1 " + sqrt3 + ")",
      "-1",
      "(Div (Mul -1 " + sqrt3 + ") 3)",
      "(Add -2 " + sqrt3 + ")",
  };
  for (const InverseValue& v : kInverseValues) {
    const AngleXY xy = Values(v.k);
    const std::string at = "at " + std::to_string(v.k) + " pi / 12";
    const auto asin = arcsinSpeicalAngle(ctx, xy.Sin);
    const auto acos = arccosSpecialAngle(ctx, xy.Cos);
    const auto arg = argumentSpecialAngle(ctx, xy.Cos, xy.Sin);
    ASSERT_TRUE(asin && acos && arg) << at;
    EXPECT_TRUE(NearDecimal(DecimalValue(m, *asin), v.asin)) << "asin " << at;
    EXPECT_TRUE(NearDecimal(DecimalValue(m, *acos), v.acos)) << "acos " << at;
    EXPECT_TRUE(NearDecimal(DecimalValue(m, *arg), v.arg)) << "arg " << at;
    // Rows without an arctangent leave here, before tangents is indexed.
    if (v.atan == nullptr) continue;
    // The tangent repeats after pi, which is 12 steps: k = 15 reads entry 3, as tan(5 pi / 4) = 1.
    // The index needs k >= 0.
    const Expr tangent = Simplify(ctx, X(tangents[v.k % 12]));
    const auto atan = arctanSpecialAngle(ctx, tangent);
    ASSERT_TRUE(atan) << at;
    EXPECT_TRUE(NearDecimal(DecimalValue(m, *atan), v.atan)) << "atan " << at;
  }
}

}  // namespace
}  // namespace ng::testing
