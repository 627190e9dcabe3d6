/*
 * Checks how multiples of pi are recognised and what is derived from them: the reduced fraction,
 * the exact cosine and sine, the special term split off a sum, and the evenness of an integer
 * multiple. Tables of input and expected text fix the exact output, with "none" for inputs that
 * must be refused, and a separate table compares cosines and sines with decimal values. The
 * fixture's helpers turn optional results into such text and build the angles of the decimal table
 * directly as nodes.
 */
#include "ng/special_values/special_angle.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "decimal_value.h"
#include "engine_fixture.h"
#include "ng/simplify/simplify.h"
#include "ng/special_values/special_angle_intpi.h"
#include "special_angle_values.h"
#include "truth_eval.h"

namespace ng::testing {
namespace {

class SpecialAngleTest : public EngineTest {
 protected:
  // The integer checks depend on these declarations: n pi counts as an integer multiple of pi
  // because n is declared an integer, while x pi is refused because x has no such range.
  SpecialAngleTest() : EngineTest(Declared("(Range n integer) (Range k integer+)")) {}

  // Prints the fraction as it is stored, so the expected texts also fix its normal form: lowest
  // terms, with the sign in the numerator. For example, 2 pi / 4 gives 1/2 and pi / -4 gives -1/4.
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
    // The fraction is not reduced here: k = 2, n = 4 gives (Div (Mul 2 pi) 4), and k = 0 with n =
    // 4 gives (Div 0 4). Reducing is left to the function under test.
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
      // A quotient by zero is no angle (the quotient rules reject it).
      {"(Div pi 0)", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(FracPi(c.x), c.frac) << c.x;
}

TEST_F(SpecialAngleTest, CosineAndSineOfSpecialAngles) {
  struct Case {
    const char* x;
    const char* xy;
  };
  // The large multiple can be checked by hand: a full turn is 24 steps of pi / 12, and 2147483647
  // leaves 7 when divided by 24, so the result equals that of 7 pi / 12 above. Likewise
  // -2147483647 is odd, which gives the values of pi.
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
    // The denominator in lowest terms decides whether exact values exist: it must divide 12. For
    // 10 pi / 24 it is 12, so values are expected; for 3 pi / 24 it is 8, so none are. With k = 0
    // the gcd is n and the denominator becomes 1.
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
  // At pi / 4 the cosine and the sine are the same expression, so this is where a node shared
  // between the two would show. Value tells which cells a node's operands are in.
  EXPECT_NE(a->Cos.Value, a->Sin.Value);
  EXPECT_NE(a->Cos.Value, b->Cos.Value);
  // A zero denominator is refused like one that does not divide 12, without a panic.
  EXPECT_FALSE(specialAngleFracPiXY(ctx, 1, 0));
  EXPECT_FALSE(specialAngleFracPiXY(ctx, 1, 24));
}

TEST_F(SpecialAngleTest, SeparatesOneSpecialTermFromASum) {
  struct Case {
    const char* x;
    const char* xy;  // cos t , sin t of the special term t
    const char* rest;
  };
  // The last case has the special term under a common denominator: (pi + 4 x) / 4 has to be split
  // into pi / 4 and x before the term can be found.
  const Case cases[] = {
      {"(Add x (Div pi 6))", "(Div (Pow 3 (Div 1 2)) 2) , (Div 1 2)", "x"},
      {"(Add x (Mul -1 (Div pi 3)))", "(Div 1 2) , (Mul -1 (Div (Pow 3 (Div 1 2)) 2))", "x"},
      {"(Add x y pi)", "-1 , 0", "(Add x y)"},
      {"(Div (Add pi (Mul 4 x)) 4)", "(Div (Pow 2 (Div 1 2)) 2) , (Div (Pow 2 (Div 1 2)) 2)", "x"},
  };
  for (const Case& c : cases) {
    const Expr x = X(c.x);
    const auto s = separateSpecialAngleXY(ctx, x);
    ASSERT_TRUE(s) << c.x;
    EXPECT_EQ(Show(s->XY.Cos) + " , " + Show(s->XY.Sin), c.xy) << c.x;
    // The rest may still carry the sum's denominator (x as 6 x / 6): its
    // value is what counts.
    EXPECT_TRUE(SameValue(m, s->Rest, X(c.rest))) << c.x << ": " << Show(s->Rest);
  }
  // One term, no special term, or two of them.
  for (const char* x : {"x", "(Div pi 6)", "(Add x y)", "(Add x (Div pi 5))"}) {
    EXPECT_FALSE(separateSpecialAngleXY(ctx, X(x))) << x;
  }
  // Built by hand and flagged as simplified to keep the two special terms apart: added up, pi / 6
  // and pi / 4 are 5 pi / 12, a single special term.
  const Expr twoSpecial = m.Add({X("x"), X("(Div pi 6)"), X("(Div pi 4)")});
  EXPECT_FALSE(separateSpecialAngleXY(ctx, twoSpecial.WithFlags(kFlagSimplified)));
}

TEST_F(SpecialAngleTest, IntegerMultiplesOfPi) {
  struct Case {
    const char* x;
    const char* result;
  };
  const Case cases[] = {
      {"(Mul 4 pi)", "even"},
      {"(Mul 3 pi)", "odd"},
      {"pi", "odd"},
      {"(Mul -2 pi)", "even"},
      {"0", "none"},
      {"(Mul x pi)", "none"},
      {"(Div pi 2)", "none"},
      {"(Mul 2 (Sin pi) pi)", "none"},
      // Integer-valued factors: only the literal coefficient decides evenness.
      {"(Mul 2 n pi)", "even"},
      {"(Mul n pi)", "odd"},
      {"(Mul -3 k n pi)", "odd"},
      {"(Mul n (Pow k 2) pi)", "odd"},
      {"(Mul 2 pi x)", "none"},
      {"(Mul pi (Div n 2))", "none"},
  };
  for (const Case& c : cases) {
    const std::optional<bool> even = checkIntPI(ctx, X(c.x));
    // The optional has three outcomes: an empty one is "none", while one that holds false is
    // "odd". The std::string makes the comparison go by content and not by the address of a
    // literal.
    EXPECT_EQ(!even ? "none" : *even ? "even" : "odd", std::string(c.result)) << c.x;
  }
  const auto t = checkTermIntPI(ctx, X("(Add x (Mul 2 pi))"));
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->Even);
  EXPECT_EQ(Show(t->Rest), "x");
  const auto odd = checkTermIntPI(ctx, X("(Add x y (Mul 3 pi))"));
  ASSERT_TRUE(odd);
  EXPECT_FALSE(odd->Even);
  EXPECT_EQ(Show(odd->Rest), "(Add x y)");
  // A multiple of pi on its own is refused too: there must be a sum from which the term can be
  // taken.
  for (const char* x : {"(Mul 2 pi)", "(Add x y)", "(Add x (Div pi 2))"}) {
    EXPECT_FALSE(checkTermIntPI(ctx, X(x))) << x;
  }
}

}  // namespace
}  // namespace ng::testing
