// Elementary functions and powers against mpmath within a unit of the 34th
// digit of the rounded value, over their whole ranges, and their undefined
// cases.

#include "df/elementary.h"

#include <gtest/gtest.h>

#include "decimal_testing.h"
#include "elementary_table.h"

namespace {

using df::Real;
using df_testing::R;
using df_testing::Show;
using df_testing::UlpsApart;

// Largest accepted distance, in units of the 34th digit of the expected value. UlpsApart returns
// infinity if either side is NaN or infinite, so such a result can't pass.
constexpr double kUlps = 1;

TEST(Elementary, AgreesWithMpmath) {
  for (const auto& c : elementary_table::kUnary) {
    // A new flag for each row keeps a failure in one row from being reported again by the rows
    // after it, because the functions only ever set it.
    bool flag = false;
    const Real got = c.f(R(c.x), &flag);
    EXPECT_LE(UlpsApart(got, R(c.expected)), kUlps)
        << c.name << "(" << c.x << ") = " << Show(got) << ", expected " << c.expected;
    EXPECT_FALSE(flag) << c.name << "(" << c.x << ")";
  }
  for (const auto& c : elementary_table::kBinary) {
    bool flag = false;
    const Real got = c.f(R(c.x), R(c.y), &flag);
    EXPECT_LE(UlpsApart(got, R(c.expected)), kUlps)
        << c.name << "(" << c.x << ", " << c.y << ") = " << Show(got) << ", expected "
        << c.expected;
    EXPECT_FALSE(flag) << c.name << "(" << c.x << ", " << c.y << ")";
  }
}

// Mended: the squaring schedule rounded at every step (1.0001^10000 was 900
// units off), and the library's power and functions were up to a few units
// off, many where arguments or results are large.
TEST(Elementary, IntegerAndRationalPowersAgreeWithMpmath) {
  for (const auto& c : elementary_table::kPowN) {
    bool flag = false;
    const Real got = df::PowN(R(c.x), c.n, &flag);
    EXPECT_LE(UlpsApart(got, R(c.expected)), kUlps)
        << c.x << " ^ " << c.n << " = " << Show(got) << ", expected " << c.expected;
    EXPECT_FALSE(flag) << c.x << " ^ " << c.n;
  }
  for (const auto& c : elementary_table::kPowF) {
    bool flag = false;
    // The exponent is the fraction p/q, passed as two integers so that thirds and the like need no
    // rounding before the power is taken.
    const Real got = df::PowF(R(c.x), c.p, c.q, &flag);
    EXPECT_LE(UlpsApart(got, R(c.expected)), kUlps)
        << c.x << " ^ " << c.p << "/" << c.q << " = " << Show(got) << ", expected " << c.expected;
    EXPECT_FALSE(flag) << c.x << " ^ " << c.p << "/" << c.q;
  }
}

TEST(Elementary, InvalidOperationsSetTheFlag) {
  const struct {
    Real (*f)(Real, bool*);
    Real x;
  } cases[] = {
      {df::Log, R("-1")},    {df::Sqrt, R("-4")},    {df::Asin, R("1.0000001")},
      {df::Acos, R("-2")},   {df::Sin, df::Inf(1)},  {df::Cos, df::Inf(-1)},
      {df::Tan, df::Inf(1)}, {df::Log, df::Inf(-1)},
  };
  for (const auto& c : cases) {
    bool flag = false;
    // Comparing the words asks for the df::NaN() constant itself. A NaN with another sign or
    // payload would fail, although NaN() would be true for it.
    EXPECT_EQ(c.f(c.x, &flag).V, df::NaN().V) << Show(c.x);
    EXPECT_TRUE(flag) << Show(c.x);
  }
}

TEST(Elementary, PolesAndOverflowDoNotSetTheFlag) {
  // One flag serves all calls of this test. Since it is never cleared, the single check at the end
  // covers each of them.
  bool flag = false;
  EXPECT_EQ(Show(df::Log(df::Zero, &flag)), "-Inf");
  // e^100000 is about 1E+43429, far above the largest exponent 6144. The negative argument
  // underflows to zero in the same way.
  EXPECT_EQ(Show(df::Exp(R("1E+5"), &flag)), "+Inf");
  EXPECT_TRUE(df::Exp(R("-1E+5"), &flag).ExactlyZero());
  EXPECT_EQ(Show(df::Exp(df::Inf(-1), &flag)), "+0E+0");
  // A quiet NaN argument passes through without the flag, which marks only the operation that
  // first makes a NaN out of valid input.
  EXPECT_TRUE(df::Sin(df::NaN(), &flag).NaN());
  EXPECT_FALSE(flag);
}

TEST(Atan2, DeclaresZeroOverZeroAndInfinityOverInfinityUndefined) {
  // Pairs are in the order of the parameters, y before x. Zeros are undefined together whatever
  // their signs and exponents, and so are two infinities, where IEEE arithmetic would return an
  // angle.
  const std::pair<Real, Real> undefined[] = {{df::Zero, df::Zero},
                                             {df::Negate(df::Zero), R("0E+7")},
                                             {df::Inf(1), df::Inf(-1)},
                                             {df::Inf(-1), df::Inf(-1)}};
  for (const auto& [y, x] : undefined) {
    bool flag = false;
    EXPECT_TRUE(df::Atan2(y, x, &flag).NaN());
    EXPECT_TRUE(flag) << Show(y) << " " << Show(x);
  }
  bool flag = false;
  const Real halfPi = df::Div(df::PI, df::Two(), nullptr);
  EXPECT_LE(UlpsApart(df::Atan2(df::One(), df::Zero, &flag), halfPi), 1);
  EXPECT_TRUE(df::Atan2(df::NaN(), df::One(), &flag).NaN());
  // One infinite argument alone still has a limit: the direction is straight up, so the angle is
  // π/2.
  EXPECT_LE(UlpsApart(df::Atan2(df::Inf(1), df::One(), &flag), halfPi), 1);
  EXPECT_FALSE(flag);
}

TEST(Pow, DeclaresItsUndefinedCases) {
  // Pairs are base, then exponent. A negative base needs an integer exponent, so −2 to the power
  // 1E-40 is undefined however close to zero that exponent is. Unlike the integer powers, NaN to
  // the power 0 is undefined here and not 1.
  const std::pair<Real, Real> undefined[] = {
      {df::Zero, df::Zero},  {df::One(), df::Inf(1)}, {df::One(), df::Inf(-1)},
      {R("-1"), df::Inf(1)}, {df::One(), df::NaN()},  {df::Inf(1), df::Zero},
      {df::NaN(), df::Zero}, {df::NaN(), R("-0E+3")}, {R("-8"), R("0.5")},
      {R("-2"), R("1E-40")},
  };
  for (const auto& [x, y] : undefined) {
    bool flag = false;
    EXPECT_EQ(df::Pow(x, y, &flag).V, df::NaN().V) << Show(x) << " ^ " << Show(y);
    EXPECT_TRUE(flag) << Show(x) << " ^ " << Show(y);
  }
  bool flag = false;
  // Zero to a negative power is a pole like 1/0 and gives infinity without the flag.
  EXPECT_EQ(Show(df::Pow(df::Zero, R("-1"), &flag)), "+Inf");
  // NaN passes through quietly here, but the base 1 with exponent NaN and the base NaN with
  // exponent 0 are in the table above and set the flag.
  EXPECT_TRUE(df::Pow(df::NaN(), df::One(), &flag).NaN());
  EXPECT_TRUE(df::Pow(R("2"), df::NaN(), &flag).NaN());
  EXPECT_EQ(Show(df::Pow(R("2"), df::Inf(1), &flag)), "+Inf");
  EXPECT_TRUE(df::Pow(R("0.5"), df::Inf(1), &flag).ExactlyZero());
  EXPECT_FALSE(flag);
}

}  // namespace
