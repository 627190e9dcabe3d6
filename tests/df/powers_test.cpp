// Integer and rational powers: the squaring schedule, exactness and the
// folding of odd roots of negative numbers.

#include <gtest/gtest.h>

#include <limits>

#include "decimal_testing.h"
#include "df/elementary.h"
#include "support/expect_panic.h"

namespace {

using df::Real;
using df_testing::R;
using df_testing::Show;
using df_testing::UlpsApart;

// −2147483648, the one int32 whose negation does not fit the type. Functions that have to negate
// an exponent refuse it with a panic.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(PowN, IsExactWhenThePowerFitsIn34Digits) {
  struct Case {
    const char* x;
    std::int32_t n;
    const char* expected;
  };
  // Exact results also fix the exponent: −15E-1 cubed is −3375E-3, with the exponents added and no
  // digits dropped. The last case is a number of over 646 million digits, far beyond the range, so
  // it overflows to infinity.
  const Case cases[] = {
      {"2", 10, "+1024E+0"},
      {"2", 100, "+1267650600228229401496703205376E+0"},
      {"3", 70, "+2503155504993241601315571986085849E+0"},  // 34 digits, exact
      {"2", -2, "+25E-2"},
      {"-1.5", 3, "-3375E-3"},
      {"10", 0, "+1E+0"},
      {"1.1", 2, "+121E-2"},
      {"-2", 31, "-2147483648E+0"},
      {"7", 1, "+7E+0"},
      {"2", 2147483647, "+Inf"},  // overflow, no flag
  };
  for (const auto& c : cases) {
    bool flag = false;
    EXPECT_EQ(Show(df::PowN(R(c.x), c.n, &flag)), c.expected) << c.x << " ^ " << c.n;
    EXPECT_FALSE(flag);
  }
  // 3^71 has 34 digits and rounds once per product; within an ulp or two.
  EXPECT_LE(UlpsApart(df::PowN(R("3"), 71, nullptr), R("7509466514979724803946715958257547E+0")),
            2);
}

TEST(PowN, ZeroExponent) {
  bool flag = false;
  EXPECT_TRUE(df::PowN(df::Zero, 0, &flag).NaN());
  EXPECT_TRUE(flag);
  // The library never clears the flag, so it is reset before each case that has to prove it sets
  // it.
  flag = false;
  EXPECT_TRUE(df::PowN(df::Inf(1), 0, &flag).NaN());
  EXPECT_TRUE(flag);
  flag = false;
  EXPECT_EQ(Show(df::PowN(df::NaN(), 0, &flag)), "+1E+0");  // unlike Pow
  EXPECT_FALSE(flag);
  // A negative power of zero is a pole, not an undefined case, and leaves the flag alone.
  EXPECT_EQ(Show(df::PowN(df::Zero, -1, &flag)), "+Inf");
  EXPECT_FALSE(flag);
}

TEST(RepeatMul, KeepsTheCohortOfTheFirstPower) {
  EXPECT_EQ(df::RepeatMul(R("1.50"), 1, nullptr).String(), "+150E-2");
  // 150² = 22500 and the exponents add up to −4; trailing zeros are not stripped. The first power
  // returns the cohort of the operand itself.
  EXPECT_EQ(df::RepeatMul(R("1.50"), 2, nullptr).String(), "+22500E-4");
  EXPECT_EQ(df::RepeatMul(R("1.50"), 0, nullptr).String(), "+1E+0");
  // RepeatMul treats the empty product as 1 even for a zero base. Declaring 0^0 undefined is left
  // to PowN.
  EXPECT_EQ(df::RepeatMul(R("0E+3"), 0, nullptr).String(), "+1E+0");
  EXPECT_EQ(df::RepeatMul(R("2"), -1, nullptr).String(), "+5E-1");
  EXPECT_PANIC(df::RepeatMul(R("2"), kMin, nullptr), "invalid argument");
}

// The schedule squares before each bit after the lowest: the rounding of
// each product shows in the digits, so a different schedule gives others.
TEST(RepeatMul, FollowsTheSquaringSchedule) {
  // All 34 digits are in use, so each squaring or product involving x has to round. A shorter
  // value could hide a changed order of multiplications.
  const Real x = R("1.000000000000000000000000000000001");  // 34 digits
  for (std::int32_t n : {3, 5, 6, 13, 100}) {
    Real result = df::One(), base = x;
    // Skips the squaring before the lowest bit. For n = 5, binary 101, the passes give result = x,
    // then base = x² with the bit clear, then base = x⁴ and result = x·x⁴. Squaring at the start
    // of a pass also avoids a needless last square, which could overflow.
    bool first = true;
    for (std::int32_t m = n; m > 0; m >>= 1, first = false) {
      if (!first) base = df::Mul(base, base, nullptr);
      if (m & 1) result = df::Mul(result, base, nullptr);
    }
    EXPECT_EQ(df::RepeatMul(x, n, nullptr).V, result.V) << n;
  }
}

TEST(PowF, TakesSquareRootsFirstAndFoldsOddRoots) {
  bool flag = false;
  // The root comes first: √9 = 3 is exact and 3³ = 27, so the digits can be compared as text.
  // Likewise √4 = 2 and its reciprocal is 5E-1.
  EXPECT_EQ(Show(df::PowF(R("9"), 3, 2, &flag)), "+27E+0");
  EXPECT_EQ(Show(df::PowF(R("4"), -1, 2, &flag)), "+5E-1");
  EXPECT_EQ(Show(df::PowF(R("2"), 5, 1, &flag)), "+32E+0");
  // With an odd denominator the negative base has a real root. The numerator decides the sign: 1/3
  // gives −2, 2/3 gives 4 and 4/3 gives 16. The cube root itself may round, hence the tolerance of
  // two units.
  EXPECT_LE(UlpsApart(df::PowF(R("-8"), 1, 3, &flag), R("-2")), 2);
  EXPECT_LE(UlpsApart(df::PowF(R("-8"), 2, 3, &flag), R("4")), 2);
  EXPECT_LE(UlpsApart(df::PowF(R("-8"), 4, 3, &flag), R("16")), 2);
  EXPECT_LE(UlpsApart(df::PowF(R("-8"), -1, 3, &flag), R("-0.5")), 2);
  EXPECT_LE(UlpsApart(df::PowF(R("-32"), 3, 5, &flag), R("-8")), 2);
  EXPECT_LE(UlpsApart(df::PowF(R("8"), 1, -3, &flag), R("0.5")), 2);
  EXPECT_FALSE(flag);
}

TEST(PowF, NegativeBaseWithoutAnOddRootIsUndefined) {
  // Even denominators have no real root here. The pair 1/−3 is undefined for a negative base as
  // well, although −1/3 is accepted above, so the sign of the exponent belongs in the numerator.
  const std::pair<std::int32_t, std::int32_t> exponents[] = {{1, 2}, {1, 4}, {1, -3}, {3, 2}};
  for (const auto& [p, q] : exponents) {
    bool flag = false;
    EXPECT_TRUE(df::PowF(R("-4"), p, q, &flag).NaN()) << p << "/" << q;
    EXPECT_TRUE(flag) << p << "/" << q;
  }
}

TEST(PowF, RefusesTheSmallestInteger) {
  // Either place is refused, even though the base is positive and the power would have a value.
  EXPECT_PANIC(df::PowF(R("2"), kMin, 3, nullptr), "invalid argument");
  EXPECT_PANIC(df::PowF(R("2"), 1, kMin, nullptr), "invalid argument");
}

}  // namespace
