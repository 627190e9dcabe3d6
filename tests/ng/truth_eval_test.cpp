// The outside truth itself: it must tell equal values from unequal ones.

#include "truth_eval.h"

#include <gtest/gtest.h>

namespace ng::testing {
namespace {

// SameValue reads operands through the Memory it is given, so expressions must be built in the
// same m that is passed to it.
class TruthEval : public ::testing::Test {
 protected:
  Expr I(std::int32_t v) { return Expr::Integer(v); }
  Expr Q(std::int32_t p, std::int32_t q) { return m.Div(I(p), I(q)); }
  Expr Sq(Expr a) { return m.Pow(a, I(2)); }

  Memory m;
  const Expr x = Expr::Symbol(0x40004000);
  const Expr y = Expr::Symbol(0x40008000);
};

TEST_F(TruthEval, Polynomials) {
  const Expr square = Sq(m.Add({x, I(1)}));
  EXPECT_TRUE(SameValue(m, square, m.Add({Sq(x), m.Mul({I(2), x}), I(1)})));
  EXPECT_FALSE(SameValue(m, square, m.Add({Sq(x), x, I(1)})));
  EXPECT_FALSE(SameValue(m, x, m.Mul({I(-1), x})));
  // Quotients, with poles skipped.
  EXPECT_TRUE(SameValue(m, m.Add({m.Div(x, I(2)), I(1)}), m.Div(m.Add({x, I(2)}), I(2))));
  // Random values are non-zero, so 1/x has no pole. In the next check x + y may vanish, and such a
  // point is drawn again.
  EXPECT_TRUE(SameValue(m, m.Mul({x, m.Div(I(1), x)}), I(1)));
  EXPECT_FALSE(SameValue(m, m.Div(I(1), m.Add({x, y})), m.Add({m.Div(I(1), x), m.Div(I(1), y)})));
}

TEST_F(TruthEval, RadicalsExactly) {
  const Expr half = Q(1, 2);
  // 8 is 2^3, so 8^(1/2) is kept as 2 * 2^(1/2). Times 2^(1/2) the exponents add up to 1, which
  // gives 2 * 2 = 4.
  EXPECT_TRUE(SameValue(m, m.Mul({m.Pow(I(2), half), m.Pow(I(8), half)}), I(4)));
  EXPECT_TRUE(SameValue(m, m.Mul({m.Pow(I(2), half), m.Pow(I(3), half)}), m.Pow(I(6), half)));
  EXPECT_TRUE(SameValue(m, m.Pow(I(12), half), m.Mul({I(2), m.Pow(I(3), half)})));
  EXPECT_FALSE(SameValue(m, m.Pow(I(12), half), m.Mul({I(3), m.Pow(I(2), half)})));
  // Equal to 16 digits, yet not equal: 2^(1/2) + 3^(1/2) is no rational.
  EXPECT_FALSE(SameValue(m, m.Add({m.Pow(I(2), half), m.Pow(I(3), half)}), I(3)));
}

TEST_F(TruthEval, ComplexPartsAtComplexPoints) {
  const Expr z = x;
  EXPECT_TRUE(SameValue(m, m.Mul({z, m.Conj(z)}), Sq(m.Abs(z))));
  // At a real point both sides agree, so this needs a drawn point with a non-zero imaginary part.
  EXPECT_FALSE(SameValue(m, m.Mul({z, z}), Sq(m.Abs(z))));
  EXPECT_TRUE(SameValue(m, z, m.Add({m.Real(z), m.Mul({Expr::Symbol(-4), m.Imag(z)})})));
}

TEST_F(TruthEval, LogarithmsApproximately) {
  const Expr two = I(2);
  // Log takes its base first and has no exact value, so the comparison is approximate: log2(15) is
  // about 3.907, well apart from log2(16) = 4.
  EXPECT_TRUE(SameValue(m, m.Add({m.Log(two, I(3)), m.Log(two, I(5))}), m.Log(two, I(15))));
  EXPECT_FALSE(SameValue(m, m.Add({m.Log(two, I(3)), m.Log(two, I(5))}), m.Log(two, I(16))));
  EXPECT_TRUE(SameValue(m, m.Mul({two, m.Log(I(3), two)}), m.Log(I(3), I(4))));
}

}  // namespace
}  // namespace ng::testing
