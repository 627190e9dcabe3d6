/*
 * Recognisers for particular expression shapes are run on parsed text and on expressions built
 * directly in the store. Those that extract parts return them with a success flag, and the parts
 * mean something only when the flag is set. The checks look at form rather than value, so near
 * misses that are equal or similar in value are tested beside the matches. The last test covers
 * splitting an integer coefficient off a product without copying its operands.
 */
#include "ng/store/matchers.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine_fixture.h"
#include "ng/store/coeff_split.h"
#include "support/expect_panic.h"

namespace ng {
namespace {

class Matchers : public testing::EngineTest {};

TEST_F(Matchers, FunctionSymbols) {
  const Expr f = X("(SymN f x y)");
  EXPECT_TRUE(IsSymN(f));
  const SymNMatch match = MatchSymN(m, f);
  ASSERT_TRUE(match.Ok);
  EXPECT_EQ(symbols.strMap().at(match.Name), "f");
  ASSERT_EQ(match.Arguments.size(), 2);
  EXPECT_EQ(Show(match.Arguments[1]), "y");
  EXPECT_FALSE(MatchSymN(m, X("(Sin x)")).Ok);
  EXPECT_FALSE(IsSymN(X("x")));
}

TEST_F(Matchers, SquareRoots) {
  const Expr x = X("x");
  EXPECT_EQ(MatchSqrt(m, m.Sqrt(x)).first, x);
  EXPECT_TRUE(MatchSqrt(m, m.Pow(x, ctx.Div(Expr::Integer(1), Expr::Integer(2)))).second);
  EXPECT_TRUE(MatchSqrt(m, X("(Pow x (Div 1! 2!))")).second);
  // The exponent must be written as 1 over 2; 2/4 has the same value but is not reduced here.
  EXPECT_FALSE(MatchSqrt(m, X("(Pow x (Div 2 4))")).second);
  EXPECT_FALSE(MatchSqrt(m, X("(Pow x (Div 1 3))")).second);
  EXPECT_FALSE(MatchSqrt(m, X("(Pow x 2)")).second);
  const auto [none, ok] = MatchSqrt(m, X("(Sin x)"));
  EXPECT_FALSE(ok);
  EXPECT_TRUE(IsZero(none));
}

TEST_F(Matchers, TangentAndCotangentQuotients) {
  // Separate copies of the angle still match.
  const Expr s = X("(Sin (Add a b))"), c = X("(Cos (Add a b))");
  const auto [a, ok] = MatchTanFrac(m, s, c);
  ASSERT_TRUE(ok);
  EXPECT_EQ(Show(a), "(Add a b)");
  // Order matters: sine over cosine is a tangent, and the same pair swapped matches only as a
  // cotangent.
  EXPECT_FALSE(MatchTanFrac(m, c, s).second);
  EXPECT_TRUE(MatchCotFrac(m, c, s).second);
  EXPECT_FALSE(MatchTanFrac(m, X("(Sin a)"), X("(Cos b)")).second);
}

TEST_F(Matchers, ComplexExponentials) {
  struct Case {
    const char* x;
    const char* angle;  // null: no match
    int sign;
    bool swap;
  };
  // A match means x = sign * e^(i * angle), with a further factor i when swap is set. For example,
  // i cos a + sin a = i (cos a - i sin a) = i e^(-ia), hence angle -a with swap. Other common
  // factors such as 2, a third term or two different angles prevent a match.
  const Case cases[] = {
      {"(Add (Cos a) (Mul i (Sin a)))", "a", 1, false},
      {"(Add (Cos a) (Mul -1 i (Sin a)))", "(Mul -1 a)", 1, false},
      {"(Add (Mul -1 (Cos a)) (Mul -1 i (Sin a)))", "a", -1, false},
      {"(Add (Mul i (Cos a)) (Sin a))", "(Mul -1 a)", 1, true},
      {"(Add (Mul i (Sin a)) (Cos a))", "a", 1, false},
      {"(Add (Cos a) (Mul i (Sin b)))", nullptr, 0, false},
      {"(Add (Cos a) (Sin a))", nullptr, 0, false},
      {"(Add (Mul i (Cos a)) (Mul i (Sin a)))", nullptr, 0, false},
      {"(Add (Mul 2 (Cos a)) (Mul 2 i (Sin a)))", nullptr, 0, false},
      {"(Add (Cos a) (Mul i (Sin a)) x)", nullptr, 0, false},
      {"(Add (Cos a) (Cos a))", nullptr, 0, false},
      {"(Mul (Cos a) (Sin a))", nullptr, 0, false},
  };
  for (const Case& c : cases) {
    const CISMatch match = MatchCIS(m, X(c.x));
    EXPECT_EQ(match.Ok, c.angle != nullptr) << c.x;
    // Rows without a match have a null angle, which must not reach the string comparison below.
    if (!match.Ok || c.angle == nullptr) continue;
    EXPECT_EQ(Show(match.Angle), c.angle) << c.x;
    EXPECT_EQ(match.Sign, c.sign) << c.x;
    EXPECT_EQ(match.Swap, c.swap) << c.x;
  }
}

TEST_F(Matchers, ZeroAndIdentityMatrices) {
  EXPECT_TRUE(IsMatZero(m, X("(Mat [0! 0!] [0 0])")));
  EXPECT_FALSE(IsMatZero(m, X("(Mat [0 x] [0 0])")));
  // The scalar 0 is not a zero matrix, just as the scalar 1 below is not an identity.
  EXPECT_FALSE(IsMatZero(m, X("0")));
  const std::vector<Expr> list = {X("a"), X("(Mat [1 0])"), m.MatZero(2, 2).first,
                                  X("(Mat [0 0])")};
  const auto [zero, found] = CheckMatZero(m, list);
  ASSERT_TRUE(found);
  // Both of the last two entries are zero matrices; the earlier one is returned.
  EXPECT_EQ(zero, list[2]);
  EXPECT_FALSE(CheckMatZero(m, std::vector<Expr>{X("a")}).second);

  EXPECT_TRUE(IsMatOne(m, ctx.MatOne(3, 3)));
  EXPECT_TRUE(IsMatOne(m, X("(Mat [1 0] [0 1])")));
  // Ones on the diagonal are not enough: an identity must be square.
  EXPECT_FALSE(IsMatOne(m, X("(Mat [1 0 0] [0 1 0])")));
  EXPECT_FALSE(IsMatOne(m, X("(Mat [1 0] [1 1])")));
  EXPECT_FALSE(IsMatOne(m, X("1")));
  EXPECT_TRUE(NotMatOne(m, X("(Mat [1 x] [0 1])")));
  // A malformed matrix built by hand panics instead of just answering false.
  EXPECT_PANIC(IsMatOne(m, Expr{ExprType::Mat, 0, 4, 0}), "invalid argument");
}

TEST_F(Matchers, CoefficientSplit) {
  const auto shown = [&](const char* text) {
    const auto [c, r] = shiftCoeff(m, X(text));
    return std::to_string(c.V) + " " + Show(r);
  };
  EXPECT_EQ(shown("5"), "5 1");
  EXPECT_EQ(shown("0"), "0 1");
  // With one factor left the rest is that factor itself, not a product of one.
  EXPECT_EQ(shown("(Mul 3 x)"), "3 x");
  EXPECT_EQ(shown("(Mul 3 x y)"), "3 (Mul x y)");
  EXPECT_EQ(shown("(Mul x y)"), "1 (Mul x y)");
  EXPECT_EQ(shown("(Mul -1 x)"), "-1 x");
  EXPECT_EQ(shown("(Sin x)"), "1 (Sin x)");
  // Taken before the product is built, so that the check below counts its three operand cells and
  // shows that the split adds none.
  const std::int32_t length = m.Length();
  const Expr p = X("(Mul! 3 x y)");
  const auto [c, rest] = shiftCoeff(m, p);
  // The rest begins one cell later, just past the 3, and shares x and y with the product. Changing
  // those cells would therefore change both.
  EXPECT_EQ(rest.Value, p.Value + 1);  // over the same cells
  EXPECT_EQ(rest.Flags, kFlagSimplified);
  EXPECT_EQ(m.Length(), length + 3);
  // An integer factor must come first; one found later in the product panics.
  EXPECT_PANIC(shiftCoeff(m, X("(Mul x 2)")), "");
}

}  // namespace
}  // namespace ng
