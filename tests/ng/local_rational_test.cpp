// Exact fractions of series coefficients: reduced sums and products, the
// overflow of 64 bits refused, and only 32-bit literals handed back.

#include "ng/calculus/local_rational.h"

#include <cstdint>

#include "limit_fixture.h"

namespace ng::testing {
namespace {

class LocalRational : public LimitTest {
 protected:
  localRational Of(std::string_view text) { return *localRational::Of(m, X(text)); }
  std::string Text(const localRational& r) {
    const std::optional<Expr> e = r.ToExpr(run());
    return e ? Show(*e) : "none";
  }
};

TEST_F(LocalRational, ReadsOnlyNumbers) {
  EXPECT_EQ(Text(Of("(Div 4 -6)")), "(Div -2 3)");
  EXPECT_EQ(Text(Of("(Div 0 -6)")), "0");
  EXPECT_FALSE(localRational::Of(m, X("(Div 1 0)")));
  EXPECT_FALSE(localRational::Of(m, X("c")));
  EXPECT_FALSE(localRational::Of(m, X("(Div c 2)")));
}

TEST_F(LocalRational, SumsAndProductsReduce) {
  localRational a = Of("(Div 1 6)");
  ASSERT_TRUE(a.Add(Of("(Div 1 3)")));
  EXPECT_EQ(Text(a), "(Div 1 2)");
  ASSERT_TRUE(a.Mul(Of("(Div 4 3)")));
  EXPECT_EQ(Text(a), "(Div 2 3)");
  ASSERT_TRUE(a.Add(Of("(Div -2 3)")));
  EXPECT_TRUE(a.IsZero());
  EXPECT_EQ(Text(a), "0");
  localRational n = localRational::Integer(7);
  ASSERT_TRUE(n.Mul(localRational::Integer(-6)));
  ASSERT_TRUE(n.Add(localRational::Integer(2)));
  EXPECT_EQ(Text(n), "-40");
}

TEST_F(LocalRational, OverflowIsRefused) {
  // 12!^2 fits 64 bits, 12!^3 does not; the integer and the fraction paths
  // both refuse it.
  localRational big = localRational::Integer(479001600);
  ASSERT_TRUE(big.Mul(localRational::Integer(479001600)));
  EXPECT_EQ(Text(big), "none");  // beyond 32 bits
  localRational more = big;
  EXPECT_FALSE(more.Mul(localRational::Integer(479001600)));
  localRational fraction = Of("(Div 1 479001600)");
  ASSERT_TRUE(fraction.Mul(Of("(Div 1 479001600)")));
  EXPECT_FALSE(fraction.Mul(Of("(Div 1 479001600)")));
  localRational sum = localRational::Integer(INT64_MAX);
  EXPECT_FALSE(sum.Add(localRational::Integer(1)));
  // A large intermediate whose result fits again is kept.
  localRational back = big;
  ASSERT_TRUE(back.Mul(Of("(Div 1 479001600)")));
  EXPECT_EQ(Text(back), "479001600");
}

}  // namespace
}  // namespace ng::testing
