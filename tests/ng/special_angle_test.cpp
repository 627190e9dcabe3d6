#include "ng/special_angle.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "decimal_value.h"
#include "engine_fixture.h"
#include "special_angle_values.h"

namespace ng::testing {
namespace {

class SpecialAngleTest : public EngineTest {
 protected:
  std::string FracPi(std::string_view x) {
    const std::optional<Frac64> f = fracPi(ctx, X(x));
    if (!f) return "none";
    return std::to_string(f->Num.V) + "/" + std::to_string(f->Den.V);
  }
  std::string XY(std::string_view x) {
    const std::optional<AngleXY> a = specialAngleXY(ctx, X(x));
    if (!a) return "none";
    return Show(a->Cos) + " , " + Show(a->Sin);
  }
  // k pi / n as the simplifier writes it: (Div (Mul k pi) n), with the
  // coefficient 1 and the denominator 1 left out.
  Expr Angle(int k, int n) {
    const Expr pi = Expr::Symbol(kSymPi);
    const Expr numerator = k == 0 ? Expr::Integer(0) : k == 1 ? pi : m.Mul({Expr::Integer(k), pi});
    return n == 1 ? numerator : m.Div(numerator, Expr::Integer(n));
  }
};

TEST_F(SpecialAngleTest, FracPiReadsCanonicalMultiplesOfPi) {
  struct Case {
    const char* x;
    const char* frac;
  };
  const Case cases[] = {
      {"pi", "1/1"},
      {"(Mul 3 pi)", "3/1"},
      {"(Div pi 6)", "1/6"},
      {"(Div (Mul 2 pi) 4)", "1/2"},
      {"(Div (Mul -3 pi) 6)", "-1/2"},
      {"(Mul -1 (Div pi 3))", "-1/3"},
      {"(Div pi -4)", "-1/4"},
      {"0", "0/1"},
      {"(Div 0 3)", "0/1"},
      // Not a multiple of pi, or not in the canonical shape.
      {"x", "none"},
      {"3", "none"},
      {"(Mul 2 x pi)", "none"},
      {"(Div pi x)", "none"},
      {"(Mul -1 x)", "none"},
      {"(Mul 2 (Div pi 3))", "none"},
      {"(Add pi 1)", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(FracPi(c.x), c.frac) << c.x;
}

TEST_F(SpecialAngleTest, CosineAndSineOfSpecialAngles) {
  struct Case {
    const char* x;
    const char* xy;
  };
  const Case cases[] = {
      {"(Div pi 6)", "(Div (Pow 3 (Div 1 2)) 2) , (Div 1 2)"},
      {"(Div pi 2)", "0 , 1"},
      {"pi", "-1 , 0"},
      {"(Div (Mul 3 pi) 2)", "0 , -1"},
      {"(Mul 2 pi)", "1 , 0"},
      {"0", "1 , 0"},
      {"(Div pi 4)", "(Div (Pow 2 (Div 1 2)) 2) , (Div (Pow 2 (Div 1 2)) 2)"},
      {"(Div (Mul 7 pi) 12)",
       "(Mul -1 (Div (Add (Pow 6 (Div 1 2)) (Mul -1 (Pow 2 (Div 1 2)))) 4)) , "
       "(Div (Add (Pow 2 (Div 1 2)) (Pow 6 (Div 1 2))) 4)"},
      {"(Mul -1 (Div pi 3))", "(Div 1 2) , (Mul -1 (Div (Pow 3 (Div 1 2)) 2))"},
      {"(Div (Mul -1 pi) 2)", "0 , -1"},
      {"(Mul -1 pi)", "-1 , 0"},
      // Far outside one turn: the angle is reduced in 64-bit arithmetic.
      {"(Div (Mul 2147483647 pi) 12)",
       "(Mul -1 (Div (Add (Pow 6 (Div 1 2)) (Mul -1 (Pow 2 (Div 1 2)))) 4)) , "
       "(Div (Add (Pow 2 (Div 1 2)) (Pow 6 (Div 1 2))) 4)"},
      {"(Mul -2147483647 pi)", "-1 , 0"},
      // No special angle.
      {"(Div pi 5)", "none"},
      {"(Div pi 24)", "none"},
      {"x", "none"},
      {"3", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(XY(c.x), c.xy) << c.x;
}

TEST_F(SpecialAngleTest, ValuesMatchMpmath) {
  for (const AngleValue& v : kAngleValues) {
    const int q = v.n / std::gcd(v.k, v.n);
    const std::optional<AngleXY> a = specialAngleXY(ctx, Angle(v.k, v.n));
    const std::string angle = std::to_string(v.k) + " pi / " + std::to_string(v.n);
    ASSERT_EQ(a.has_value(), 12 % q == 0) << angle;
    if (!a) continue;
    EXPECT_TRUE(NearDecimal(DecimalValue(m, a->Cos), v.cos)) << "cos " << angle;
    EXPECT_TRUE(NearDecimal(DecimalValue(m, a->Sin), v.sin)) << "sin " << angle;
  }
}

TEST_F(SpecialAngleTest, EveryCallBuildsFreshNodes) {
  const std::optional<AngleXY> a = specialAngleFracPiXY(ctx, 1, 4);
  const std::optional<AngleXY> b = specialAngleFracPiXY(ctx, 1, 4);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->Cos.Value, a->Sin.Value);
  EXPECT_NE(a->Cos.Value, b->Cos.Value);
  EXPECT_FALSE(specialAngleFracPiXY(ctx, 1, 0));
  EXPECT_FALSE(specialAngleFracPiXY(ctx, 1, 24));
}

}  // namespace
}  // namespace ng::testing
