/*
 * Checks how products and quotients split into factors, how a least common multiple and its
 * cofactors come out, and which shapes the matchers accept. Inputs are prefix text that X turns
 * into expressions in the fixture's store. Results go back to text through Show, so the expected
 * strings also fix the order of factors.
 */
#include "ng/simplify/factor_lists.h"

#include <gtest/gtest.h>

#include "ng/simplify/shape_matchers.h"
#include "simplify_fixture.h"
#include "support/expect_panic.h"

namespace ng::testing {
namespace {

class FactorLists : public SimplifyTest {
 protected:
  std::string ShowItems(const ExprItems& items) {
    // The opening bracket makes the length 1, so the first item gets no space before it.
    std::string out = "[";
    for (const Expr x : items) out += (out.size() > 1 ? " " : "") + Show(x);
    return out + "]";
  }
  std::string ShowList(const std::vector<Expr>& list) {
    std::string out = "[";
    for (const Expr x : list) out += (out.size() > 1 ? " " : "") + Show(x);
    return out + "]";
  }
};

TEST_F(FactorLists, FactorsOfQuotientsAndProducts) {
  // The denominator's factors follow the numerator's as reciprocals, 3 becoming 1/3. A numerator
  // of 1 adds no factor, as the next two cases show.
  EXPECT_EQ(ShowList(factor1(ctx, X("(Div (Mul 2 x) (Mul 3 y))"))), "[2 x (Div 1 3) (Div 1 y)]");
  EXPECT_EQ(ShowList(factor1(ctx, X("(Div 1 x)"))), "[(Div 1 x)]");
  EXPECT_EQ(ShowList(factor1(ctx, X("(Div 1 (Mul b c))"))), "[(Div 1 b) (Div 1 c)]");
  EXPECT_EQ(ShowList(factor1(ctx, X("x"))), "[x]");
  EXPECT_EQ(ShowList(factor1(ctx, X("(Mul 2 x)"))), "[2 x]");

  const CoeffFactorPair f = factor3(m, X("(Mul 6 x y)"));
  EXPECT_EQ(f.C.V, 6);
  EXPECT_EQ(ShowItems(f.Num) + ShowItems(f.Den), "[x y][]");
  const CoeffFactorPair q = factor3(m, X("(Div x y)"));
  EXPECT_EQ(q.C.V, 1);
  EXPECT_EQ(ShowItems(q.Num) + ShowItems(q.Den), "[x][y]");
  // factor4 keeps the integers above and below the line apart, 2 and 3, where factor3 returns a
  // single coefficient.
  const CoeffFactorPair2 g = factor4(m, X("(Div (Mul 2 x) (Mul 3 y))"));
  EXPECT_EQ(g.Cn.V, 2);
  EXPECT_EQ(g.Cd.V, 3);
  EXPECT_EQ(ShowItems(g.Num) + ShowItems(g.Den), "[x][y]");
}

TEST_F(FactorLists, LeastCommonMultiple) {
  struct Case {
    const char* a;
    const char* b;
    const char* l;
    const char* ra;
    const char* rb;
  };
  // Ra is L over b and Rb is L over a. In the first case 6 and 4 give 12 and x takes the larger
  // exponent 2, so Ra = 12 x^2 y / (4 x y) = 3 x and Rb = 12 x^2 y / (6 x^2) = 2 y.
  const Case cases[] = {
      {"(Mul 6 (Pow x 2))", "(Mul 4 x y)", "(Mul 12 y (Pow x 2))", "(Mul 3 x)", "(Mul 2 y)"},
      {"2", "3", "6", "2", "3"},
      {"x", "(Mul -1 x)", "(Mul -1 x)", "1", "-1"},
      {"(Pow x (Div 1 2))", "x", "x", "1", "(Pow x (Div 1 2))"},
      {"(Mul -2 a)", "(Mul -3 b)", "(Mul 6 a b)", "(Mul -2 a)", "(Mul -3 b)"},
      {"1", "(Mul x y)", "(Mul x y)", "1", "(Mul x y)"},
      {"(Mul (Pow x 3) z)", "(Mul (Pow x (Div 3 2)) y)", "(Mul y z (Pow x 3))",
       "(Mul z (Pow x (Div 3 2)))", "y"},
      // A power beside its own root, which the product rule keeps apart: the
      // base's exponents add up.
      {"(Mul 4 (Pow y (Mul 2 y)) (Pow (Pow y (Mul 2 y)) (Div 1 2)))",
       "(Mul 2 (Pow (Pow y (Mul 2 y)) (Div 1 2)))", "(Mul 4 (Pow (Pow y (Mul 2 y)) (Div 3 2)))",
       "(Mul 2 (Pow y (Mul 2 y)))", "1"},
  };
  for (const Case& c : cases) {
    const Lcm l = lcm(ctx, X(c.a), X(c.b));
    EXPECT_EQ(Show(l.L), c.l) << c.a << ", " << c.b;
    EXPECT_EQ(Show(l.Ra), c.ra) << c.a << ", " << c.b;
    EXPECT_EQ(Show(l.Rb), c.rb) << c.a << ", " << c.b;
    // L = Ra * b = Rb * a.
    EXPECT_TRUE(SameValue(m, l.L, m.Mul({l.Ra, X(c.b)}))) << c.a << ", " << c.b;
    EXPECT_TRUE(SameValue(m, l.L, m.Mul({l.Rb, X(c.a)}))) << c.a << ", " << c.b;
  }
  try {
    // 32769 is odd, so the two share no factor and the multiple is 65536 * 32769 = 2147549184,
    // above the 32-bit maximum 2147483647. That is an Error a caller can catch, not a panic.
    lcm(ctx, X("65536"), X("32769"));
    ADD_FAILURE() << "no overflow";
  } catch (const Error& e) {
    EXPECT_EQ(e.Type, ErrorType::IntegerOverflow);
    EXPECT_TRUE(e.Expr.empty());
  }
  // A quotient as an argument breaks a precondition and panics, while the fractional exponents in
  // the table are accepted.
  EXPECT_PANIC(lcm(ctx, X("(Div x y)"), X("x")), "invalid argument");
}

TEST_F(FactorLists, ShapeMatchers) {
  struct Case {
    const char* in;
    bool ok;
  };
  // The rejected sums have, in turn, a symbol under the root, a bare symbol as a term, no root at
  // all, and a third term.
  const Case pairs[] = {
      {"(Add 1 (Pow 2 (Div 1 2)))", true},
      {"(Add (Mul 3 (Pow 2 (Div 1 2))) (Mul -1 (Pow 5 (Div 1 2))))", true},
      {"(Add 2 (Mul 3 (Pow 7 (Div 1 2))))", true},
      {"(Add 1 (Pow x (Div 1 2)))", false},
      {"(Add (Pow 2 (Div 1 2)) x)", false},
      {"(Add 1 2)", false},
      {"(Add 1 (Pow 2 (Div 1 2)) 3)", false},
  };
  for (const Case& c : pairs) EXPECT_EQ(unAddNumSqrtPair(m, X(c.in)).Ok, c.ok) << c.in;

  const auto [y, ok] = matchOneMinusSquare(m, X("(Add 1 (Mul -1 (Pow (Sin t) 2)))"));
  EXPECT_TRUE(ok);
  EXPECT_EQ(Show(y), "(Sin t)");
  EXPECT_FALSE(matchOneMinusSquare(m, X("(Add 1 (Mul -2 (Pow (Sin t) 2)))")).second);
  EXPECT_FALSE(matchOneMinusSquare(m, X("(Add 2 (Mul -1 (Pow (Sin t) 2)))")).second);
  EXPECT_FALSE(matchOneMinusSquare(m, X("(Add 1 (Mul -1 (Pow (Sin t) 3)))")).second);

  const Expr s = X("(Sin t)");
  // Read after s is built, so that growth of the store could come from the switch alone.
  const std::int32_t before = m.Length();
  const Expr c = switchSineCosine(s);
  EXPECT_EQ(m.Length(), before);
  EXPECT_EQ(Show(c), "(Cos t)");
  // An equal Value means the cosine refers to the same operand cells as the sine, which is why
  // nothing had to be appended.
  EXPECT_EQ(c.Value, s.Value);
  EXPECT_EQ(Show(switchSineCosine(c)), "(Sin t)");
  EXPECT_PANIC(switchSineCosine(X("(Tan t)")), "invalid argument");

  const LogFactor one = extractOnly1Log(ctx, X("2"), X("(Mul 3 (Log 2 x))"));
  EXPECT_TRUE(one.Ok);
  EXPECT_EQ(Show(one.Argument) + " " + Show(one.Rest), "x 3");
  // Two logarithms of base 2 leave no single one to take out, so there is no match. One of another
  // base does not count: alone it fails, and beside a base 2 logarithm it stays in Rest.
  EXPECT_FALSE(extractOnly1Log(ctx, X("2"), X("(Mul (Log 2 x) (Log 2 y))")).Ok);
  EXPECT_FALSE(extractOnly1Log(ctx, X("2"), X("(Mul 3 (Log 3 x))")).Ok);
  const LogFactor other = extractOnly1Log(ctx, X("2"), X("(Mul (Log 3 y) (Log 2 x))"));
  EXPECT_TRUE(other.Ok);
  EXPECT_EQ(Show(other.Rest), "(Log 3 y)");
  const LogFactor clog = extractOnly1Clog(ctx, X("(Div (Clog z) 2)"));
  EXPECT_TRUE(clog.Ok);
  EXPECT_EQ(Show(clog.Argument) + " " + Show(clog.Rest), "z (Div 1 2)");
}

}  // namespace
}  // namespace ng::testing
