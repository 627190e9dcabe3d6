#include "ng/units/frac_power.h"

#include <gtest/gtest.h>

#include "df/text.h"
#include "support/expect_panic.h"

namespace ng {
namespace {

// Expected values from Python's decimal at 34 digits, rounding half up.
TEST(FracPower, PowersOfTen) {
  struct Case {
    std::int16_t a, b;
    const char* value;
  };
  const Case cases[] = {
      {3, 1, "1000"},
      {-6, 1, "0.000001"},
      {0, 7, "1"},
      {1, 2, "3.162277660168379331998893544432719"},
      // The rounded root, then its cube by two rounded products.
      {3, 2, "31.62277660168379331998893544432719"},
      {-2, -4, "3.162277660168379331998893544432719"},  // reduced to 1/2
  };
  for (const Case& c : cases) {
    const df::Real got = EF(c.a, c.b);
    EXPECT_TRUE(df::ExactlyEqual(got, df::MustLoad(c.value))) << c.a << "/" << c.b << ": " << got;
  }
  EXPECT_PANIC(EF(1, 0), "invalid argument");
}

TEST(FracPower, PassesTheFractionAndTheFlag) {
  bool undefined = false;
  EXPECT_TRUE(df::ExactlyEqual(PowF(df::Number(9), F(3, 2), &undefined), df::Number(27)));
  EXPECT_TRUE(df::ExactlyEqual(PowF(df::Number(2), IntF(-2), &undefined), df::MustLoad("0.25")));
  const df::Real cubeRoot = PowF(df::Number(-8), F(1, 3), &undefined);
  EXPECT_TRUE(df::Less(cubeRoot, df::Zero));
  EXPECT_FALSE(undefined);
  EXPECT_TRUE(PowF(df::Number(-4), F(1, 2), &undefined).NaN());
  EXPECT_TRUE(undefined);
}

}  // namespace
}  // namespace ng
