/*
 * Exercises splitting a numeric coefficient off an expression and putting it back, with integer,
 * fractional, sign and list forms. Inputs are S-expressions that X turns into expressions in the
 * memory m, and Show prints results for comparison. The tables run as round trips: split the
 * input, check both parts, then rebuild and compare by value with the input, since the rebuilt
 * form need not be spelled the same.
 */
#include "ng/simplify/coefficients.h"

#include <gtest/gtest.h>

#include "simplify_fixture.h"
#include "support/expect_panic.h"

namespace ng::testing {
namespace {

using Coefficients = SimplifyTest;

TEST_F(Coefficients, IntegerCoefficientSplitAndRebuilt) {
  struct Case {
    const char* in;
    std::int32_t c;
    const char* rest;
  };
  const Case cases[] = {
      {"5", 5, "1"},
      {"(Mul 3 x)", 3, "x"},
      {"(Mul 3 x y)", 3, "(Mul x y)"},
      {"(Mul x y)", 1, "(Mul x y)"},
      {"(Mul -1 x)", -1, "x"},
      {"0", 0, "1"},
  };
  for (const Case& c : cases) {
    const auto [k, rest] = shiftCoeff(m, X(c.in));
    EXPECT_EQ(k.V, c.c) << c.in;
    EXPECT_EQ(Show(rest), c.rest) << c.in;
    EXPECT_TRUE(SameValue(m, unshiftCoeff(ctx, k, rest), X(c.in))) << c.in;
  }
  // The rest of a longer product is a view of the same cells.
  const Expr p = X("(Mul 3 x y)");
  // Taken after p is built, so the later comparison counts only cells the split itself would add.
  const std::int32_t before = m.Length();
  const Expr rest = shiftCoeff(m, p).second;
  EXPECT_EQ(m.Length(), before);
  // The factors of p are 3, x, y in a row, so the rest starts one cell later and keeps two of the
  // three.
  EXPECT_EQ(rest.Value, p.Value + 1);
  EXPECT_EQ(rest.Size, 2);

  // A coefficient of 0 replaces the rest, 1 returns it as it is, and a rest of 1 gives the bare
  // number.
  EXPECT_EQ(Show(unshiftCoeff(ctx, Int32{0}, X("x"))), "0");
  EXPECT_EQ(unshiftCoeff(ctx, Int32{1}, X("x")), X("x"));
  EXPECT_EQ(Show(unshiftCoeff(ctx, Int32{-2}, X("1"))), "-2");
  EXPECT_EQ(Show(unshiftCoeff(ctx, Int32{3}, X("(Mul x y)"))), "(Mul 3 x y)");
  EXPECT_EQ(Show(unshiftCoeff(ctx, Int32{3}, X("(Sin x)"))), "(Mul 3 (Sin x))");
  // The rest must not carry a coefficient of its own: a number or a product that starts with one
  // panics instead of being multiplied in.
  EXPECT_PANIC(unshiftCoeff(ctx, Int32{3}, X("2")), "");
  EXPECT_PANIC(unshiftCoeff(ctx, Int32{3}, X("(Mul 2 x)")), "");
}

TEST_F(Coefficients, FractionalCoefficients) {
  struct Case {
    const char* in;
    Frac64 c;
    const char* rest;
  };
  // The fraction comes out in lowest terms: 4a/6 gives 2/3 and a, with no Div left once the
  // denominator was only a number.
  const Case cases[] = {
      {"(Div 2 3)", ReduceF(2, 3), "1"},
      {"(Div (Mul 4 a) 6)", ReduceF(2, 3), "a"},
      {"(Div (Mul 2 a) (Mul 3 b))", ReduceF(2, 3), "(Div a b)"},
      {"a", OneF(), "a"},
      {"(Mul -4 a)", IntF(-4), "a"},
  };
  for (const Case& c : cases) {
    const auto [f, rest] = shiftFracCoeff(m, X(c.in));
    EXPECT_EQ(f, c.c) << c.in;
    EXPECT_EQ(Show(rest), c.rest) << c.in;
    EXPECT_TRUE(SameValue(m, unshiftFracCoeff(ctx, f, rest), X(c.in))) << c.in;
  }
  EXPECT_EQ(Show(unshiftFracCoeff(ctx, ReduceF(1, 2), X("1"))), "(Div 1 2)");
  EXPECT_EQ(Show(unshiftFracCoeff(ctx, IntF(3), X("x"))), "(Mul 3 x)");
  EXPECT_EQ(Show(unshiftFracCoeff(ctx, ReduceF(2, 3), X("(Div a b)"))),
            "(Div (Mul 2 a) (Mul 3 b))");
  // With a denominator of 1 nothing is put in front of b.
  EXPECT_EQ(Show(unshiftFracCoeff(ctx, IntF(2), X("(Div a b)"))), "(Div (Mul 2 a) b)");
  EXPECT_EQ(Show(unshiftFracCoeff(ctx, ReduceF(-3, 4), X("x"))), "(Div (Mul -3 x) 4)");
}

TEST_F(Coefficients, NegatedExpressions) {
  struct Case {
    const char* in;
    const char* out;
    bool negative;
  };
  // Only a number, a product's coefficient or the numerator's coefficient decides the sign; a
  // minus in a denominator or in a later term of a sum does not count.
  const Case cases[] = {
      {"(Mul -2 x)", "(Mul 2 x)", true},
      {"(Div (Mul -1 x) y)", "(Div x y)", true},
      {"(Div x (Mul -1 y))", "(Div x (Mul -1 y))", false},
      {"(Add x (Mul -1 y))", "(Add x (Mul -1 y))", false},
      {"-3", "3", true},
      {"x", "x", false},
  };
  for (const Case& c : cases) {
    const auto [r, negative] = checkNegativeCoeff(ctx, X(c.in));
    EXPECT_EQ(negative, c.negative) << c.in;
    EXPECT_EQ(Show(r), c.out) << c.in;
    EXPECT_TRUE(SameValue(m, negative ? m.Minus(r) : r, X(c.in))) << c.in;
  }
  const Expr some[] = {X("x"), X("(Div (Mul -1 x) y)")};
  EXPECT_TRUE(hasNegativeCoeff(ctx, some));
  const Expr none[] = {X("x"), X("(Div x (Mul -1 y))")};
  EXPECT_FALSE(hasNegativeCoeff(ctx, none));
}

TEST_F(Coefficients, ListForms) {
  bool overflow = false;
  const Expr list[] = {X("2"), X("(Mul 3 x)"), X("y")};
  const CoeffRests all = shiftAllCoeff(m, list, &overflow);
  EXPECT_FALSE(overflow);
  // 2 * 3 * 1 = 6; the bare number 2 leaves no rest, so three inputs give two rests.
  EXPECT_EQ(all.C.V, 6);
  ASSERT_EQ(all.Rests.size(), 2u);
  EXPECT_EQ(Show(all.Rests[0]), "x");
  EXPECT_EQ(all.Rests[1], list[2]);
  // 65536 * 32768 is 2^31, one more than a signed 32-bit integer holds; the flag is set and the
  // coefficient reads 0.
  const Expr big[] = {X("65536"), X("(Mul 32768 x)")};
  EXPECT_EQ(shiftAllCoeff(m, big, &overflow).C.V, 0);
  EXPECT_TRUE(overflow);

  const CoeffFactors five = shiftCoeffL(m, X("5"));
  EXPECT_EQ(five.C.V, 5);
  // Unlike shiftCoeff, which leaves a rest of 1, the list form of a bare number has no factors.
  EXPECT_TRUE(five.Factors.empty());
  const CoeffFactors two = shiftCoeffL(m, X("(Mul 2 x y)"));
  EXPECT_EQ(two.C.V, 2);
  ASSERT_EQ(two.Factors.size(), 2);
  EXPECT_EQ(Show(two.Factors[0]) + " " + Show(two.Factors[1]), "x y");
  const CoeffFactors one = shiftCoeffL(m, X("x"));
  EXPECT_EQ(one.C.V, 1);
  ASSERT_EQ(one.Factors.size(), 1);
  EXPECT_EQ(Show(one.Factors[0]), "x");

  EXPECT_EQ(matUnAdd(m, X("(MatAdd A B)")).size(), 2);
  // A matrix that is not a sum counts as a single term.
  EXPECT_EQ(matUnAdd(m, X("A")).size(), 1);
  EXPECT_EQ(Show(shiftScalar(m, X("(SclMul 2 A)")).first), "2");
  EXPECT_EQ(Show(shiftMatrixPower(m, X("(MatPow A 3)")).first), "3");
  EXPECT_EQ(Show(shiftMatrixPower(m, X("A")).first), "1");
}

}  // namespace
}  // namespace ng::testing
