// Indeterminate forms: by the local series, by the logarithm and power
// rewrites, by l'Hôpital's rule under its complexity measure; and limits in
// a complex variable.

#include <string>

#include "limit_fixture.h"
#include "ng/store/builtin_symbols.h"
#include "support/expect_panic.h"

namespace ng::testing {
namespace {

class Indeterminate : public LimitTest {
 protected:
  static constexpr std::int32_t kAbove = kSymAuxPositive;
  static constexpr std::int32_t kBelow = kSymAuxNegative;
  static constexpr std::int32_t kBoth = kSymAuxReal;

  std::optional<limit> Eps(std::string_view text, int d, bool repeat = false) {
    return limitEps(run(), X(text), realEpsilon(d), d, repeat);
  }
  double Measure(std::string_view text) { return measure(run(), X(text), kAbove); }
};

TEST_F(Indeterminate, SeriesDecidesFirst) {
  // (sin ε - ε)/ε^3: the series through order 1 already gives -1/6.
  const std::optional<limit> r =
      limitIndetLocalRepr(run(), X("(Div (Add (Sin #-51) (Mul -1 #-51)) (Pow #-51 3))"), kAbove, 1);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->kind, limitKind::Finite);
  EXPECT_EQ(Show(r->val), "(Div -1 6)");
  EXPECT_EQ(Show(r->src), "(Div (Add (Sin #-51) (Mul -1 #-51)) (Pow #-51 3))");
  // Zero through orders 1 and 5: a zero of unknown side.
  const std::optional<limit> z = limitIndetLocalRepr(run(), X("(Pow #-51 7)"), kAbove, 1);
  EXPECT_EQ(z->kind, limitKind::Zero);
  EXPECT_EQ(z->sign, 0);
  // No series: no record.
  EXPECT_FALSE(limitIndetLocalRepr(run(), X("(Log e #-51)"), kAbove, 1));
}

TEST_F(Indeterminate, DirectionAppliesToOddStarts) {
  // 1/ε - 1/sin ε = -ε/6 + ...: from below a zero from above.
  const std::optional<limit> a = Eps("(Add (Div 1 #-52) (Mul -1 (Div 1 (Sin #-52))))", -1);
  EXPECT_EQ(a->kind, limitKind::Zero);
  EXPECT_EQ(a->sign, 1);
  // 2/ε - 1/sin ε = 1/ε + ...: -∞ from below, no sign from both sides.
  const std::optional<limit> b = Eps("(Add (Div 2 #-52) (Mul -1 (Div 1 (Sin #-52))))", -1);
  EXPECT_EQ(b->kind, limitKind::Infinite);
  EXPECT_EQ(b->sign, -1);
  const std::optional<limit> c = Eps("(Add (Div 2 #-50) (Mul -1 (Div 1 (Sin #-50))))", 0);
  EXPECT_EQ(c->kind, limitKind::Infinite);
  EXPECT_EQ(c->sign, 0);
}

TEST_F(Indeterminate, LHopital) {
  // ε ln ε from above: no series; (1/ε)/(-1/ε^2) = -ε, a zero from below.
  const std::optional<limit> r = Eps("(Mul #-51 (Log e #-51))", 1);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->kind, limitKind::Zero);
  EXPECT_EQ(r->sign, -1);
  EXPECT_EQ(Show(r->src), "(Mul #-51 (Log e #-51))");
  EXPECT_EQ(Measure("(Mul -1 #-51)"), 1002);
  EXPECT_EQ(Measure("(Mul #-51 (Log e #-51))"), 2004);
  // ln ε / (1/ε) directly, and the quotient of logarithms at infinity.
  const std::optional<limit> q = limitIndetDivBySlope(
      run(), X("(Log e #-51)"), X("(Div 1 #-51)"), X("(Mul #-51 (Log e #-51))"), kAbove, 1, false);
  EXPECT_EQ(q->kind, limitKind::Zero);
  EXPECT_TRUE(Has("x", "inf", 1, "(Div (Log e x) (Log e (Add x 1)))", "1"));
}

TEST_F(Indeterminate, RepeatFlagBlocksLHopital) {
  EXPECT_FALSE(Eps("(Mul #-51 (Log e #-51))", 1, true));
  EXPECT_FALSE(limitIndetDivBySlope(run(), X("(Log e #-51)"), X("(Div 1 #-51)"),
                                    X("(Mul #-51 (Log e #-51))"), kAbove, 1, true));
  // Forms the series settles need no l'Hôpital step.
  EXPECT_EQ(Show(Eps("(Div (Sin #-51) #-51)", 1, true)->val), "1");
}

TEST_F(Indeterminate, OppositeInfinitiesOfLogarithms) {
  // ln(ε^2 + ε) + (-ln ε) from above: both logarithms of base e, the sum
  // ln((ε^2 + ε) / ε) -> 0.
  const limit p{limitKind::Infinite, -1, Expr{}, X("(Log e (Add (Pow #-51 2) #-51))")};
  const limit q{limitKind::Infinite, 1, Expr{}, X("(Mul -1 (Log e #-51))")};
  const Expr src = X("(Add (Log e (Add (Pow #-51 2) #-51)) (Mul -1 (Log e #-51)))");
  const std::optional<limit> r = limitIndetAddInf(run(), p, q, src, kAbove, 1, false);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->kind, limitKind::Zero);
  EXPECT_EQ(Show(r->src), Show(src));
  EXPECT_TRUE(Has("x", "inf", 1, "(Add (Log 2 (Mul 4 x)) (Mul -1 (Log 2 x)))", "2"));
}

TEST_F(Indeterminate, OppositeInfinitiesByTheirRatio) {
  // x - ln x at +∞: the ratio tends to 0... of ln x over x, the sum to +∞.
  EXPECT_TRUE(Has("x", "inf", 1, "(Add x (Mul -1 (Log e x)))", "+inf"));
  EXPECT_TRUE(Has("x", "inf", 1, "(Add (Log e x) (Mul -1 x))", "-inf"));
  EXPECT_TRUE(Has("x", "inf", 1, "(Add (Pow e x) (Mul -1 (Pow x 2)))", "+inf"));
}

TEST_F(Indeterminate, OppositeZerosByTheirRatio) {
  // ε (a zero from above) and ε^2 ln ε (from below) have no common series;
  // ε outweighs: their ratio tends to -∞ and the sum approaches 0 from above.
  const std::optional<limit> r = Eps("(Add #-51 (Mul (Pow #-51 2) (Log e #-51)))", 1);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->kind, limitKind::Zero);
  EXPECT_EQ(r->sign, 1);
  // By their ratio directly: √ε outweighs -ε (an infinite ratio) and -ε is
  // outweighed by √ε (a zero ratio); the sum approaches 0 from √ε's side.
  const limit p{limitKind::Zero, 1, Expr{}, X("(Pow #-51 (Div 1 2))")};
  const limit q{limitKind::Zero, -1, Expr{}, X("(Mul -1 #-51)")};
  const Expr src = X("(Add (Pow #-51 (Div 1 2)) (Mul -1 #-51))");
  EXPECT_EQ(limitIndetAddZero(run(), p, q, src, kAbove, 1, false)->sign, 1);
  EXPECT_EQ(limitIndetAddZero(run(), q, p, src, kAbove, 1, false)->sign, 1);
}

TEST_F(Indeterminate, PowersOfEqualExponents) {
  // (1 + ε)^(1/ε) / (1 + 2ε)^(1/ε) = e^((1/ε) ln((1+ε)/(1+2ε))) -> e^-1.
  EXPECT_TRUE(Has("x", "0", 1, "(Div (Pow (Add 1 x) (Div 1 x)) (Pow (Add 1 (Mul 2 x)) (Div 1 x)))",
                  "(Pow e -1)"));
}

TEST_F(Indeterminate, Measure) {
  const struct {
    const char* in;
    double measure;
  } cases[] = {
      {"0", 0},
      {"c", 1},
      {"#-51", 1000},
      {"(Pow #-51 2)", 1002},
      {"(Pow #-51 (Div 1 2))", 1000.5},
      {"(Log e #-51)", 1002},
      {"(Atan #-51)", 1002},
      {"(Sin #-51)", 1100},
      {"(Add #-51 (Sin #-51))", 2100},
      {"(Div (Sin #-51) #-51)", 2101},
      {"(Div 1 #-51)", 1002},
      {"(Pow 2 #-51)", 1001},
  };
  for (const auto& c : cases) EXPECT_EQ(Measure(c.in), c.measure) << c.in;
}

TEST_F(Indeterminate, ComplexVariable) {
  const std::int32_t z = Code("z");
  const std::optional<limitZ> a = getLimitToValueZ(run(), X("0"), z, X("(Div (Sin z) z)"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, limitKindZ::Finite);
  EXPECT_EQ(Show(a->val), "1");
  EXPECT_EQ(getLimitToValueZ(run(), X("0"), z, X("(Div 1 z)"))->kind, limitKindZ::Divergent);
  EXPECT_EQ(getLimitToInfinityZ(run(), z, X("z"))->kind, limitKindZ::Divergent);
  EXPECT_EQ(Show(getLimitToInfinityZ(run(), z, X("(Div z (Add z 1))"))->val), "1");
  EXPECT_EQ(Show(getLimitToValueZ(run(), X("1"), z, X("(Mul z z)"))->val), "1");
  EXPECT_FALSE(getLimitToValueZ(run(), X("0"), z, X("(Add w 1)")));
  EXPECT_FALSE(getLimitToValueZ(run(), X("0"), z, X("(Log e z)")));
  const std::optional<limitZ> v = getLimitToValueZ(run(), X("0"), z, X("(Mul z (Sin z))"));
  EXPECT_TRUE(IsZero(v->val));
}

}  // namespace
}  // namespace ng::testing
