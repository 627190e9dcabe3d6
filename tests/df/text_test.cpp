// The standard string, Unpack and the exact parse.

#include "df/text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "decimal_testing.h"
#include "df/complex.h"
#include "support/expect_panic.h"

namespace {

using df::Real;
using df_testing::R;

// Pins the text forms of decimals in both directions. Values go out through String,
// standardString, the stream operator and Unpack, and come in through parseExact, Load and
// MustLoad. The standard string is a sign, an integer coefficient and an exponent, so it tells
// equal values with different trailing zeros apart, and the last test relies on that to compare
// stored data after a round trip. Texts that cannot be represented exactly are expected to be
// refused rather than rounded.
TEST(StandardString, IsTheLibraryTextWithItsCohort) {
  EXPECT_EQ(df::standardString(df::Zero), "+0E+0");
  EXPECT_EQ(df::standardString(df::Negate(df::Zero)), "-0E+0");
  EXPECT_EQ(df::standardString(df::PI), "+3141592653589793238462643383279503E-33");
  EXPECT_EQ(R("1.50").String(), "+150E-2");
  EXPECT_EQ(df::Ten.String(), "+1E+1");
  // The coefficient is written as an integer, so the 33 digits after the point lower the exponent
  // from 6144 to 6111.
  EXPECT_EQ(R("-9.999999999999999999999999999999999E+6144").String(),
            "-9999999999999999999999999999999999E+6111");  // 41 characters
  EXPECT_EQ((df::Complex{df::One(), R("-0.5")}).String(), "+1E+0|-5E-1");
  EXPECT_PANIC(df::standardString(df::NaN()), "invalid argument");
  EXPECT_PANIC(df::Inf(-1).String(), "invalid argument");
  EXPECT_PANIC((df::Complex{df::One(), df::NaN()}).String(), "invalid argument");
}

// Streaming accepts infinities and NaN, where String panics on them, and it keeps the sign of a
// NaN, also inside a complex number.
TEST(StandardString, StreamsAnyDatum) {
  std::ostringstream out;
  out << R("1.50") << " " << df::Inf(-1) << " " << df::NaN() << " "
      << df::Complex{df::One(), df::Negate(df::NaN())};
  EXPECT_EQ(out.str(), "+150E-2 -Inf +NaN +1E+0|-NaN");
}

// Unpack drops the cohort: trailing zeros go, and the exponent belongs to the first digit. So 1200
// gives digits 12 with exponent 3, as 1.2 times 10^3, and 1.50 gives 15 with exponent 0. A zero
// yields sign 0, digit 0 and exponent 0, whatever its own sign or exponent.
TEST(Unpack, GivesSignDigitsAndTheExponentOfTheFirstDigit) {
  struct Case {
    const char* x;
    int sign;
    const char* digits;
    int exponent;
  };
  const Case cases[] = {
      {"-0", 0, "0", 0},
      {"0E+7", 0, "0", 0},
      {"1E+1", 1, "1", 1},
      {"0.001", 1, "1", -3},
      {"1.50", 1, "15", 0},
      {"1200", 1, "12", 3},
      {"-5E-3", -1, "5", -3},
      {"123.456", 1, "123456", 2},
      {"-1E-6176", -1, "1", -6176},
      {"9.999999999999999999999999999999999E+6144", 1, "9999999999999999999999999999999999", 6144},
  };
  for (const auto& c : cases) {
    const df::Unpacked u = R(c.x).Unpack();
    EXPECT_EQ(u.Sign, c.sign) << c.x;
    EXPECT_EQ(u.Digits, c.digits) << c.x;
    EXPECT_EQ(u.Exponent, c.exponent) << c.x;
  }
  EXPECT_PANIC(df::NaN().Unpack(), "invalid argument");
}

TEST(ParseExact, ReadsExactDecimalsWithTheirCohort) {
  // A coefficient holds 34 digits. The 35-digit case still reads because its last digit is zero,
  // which moves into the exponent as E+1.
  const std::pair<const char*, const char*> cases[] = {
      {"1.5", "+15E-1"},
      {"1.50", "+150E-2"},
      {"-0", "-0E+0"},
      {"+.5", "+5E-1"},
      {"1.", "+1E+0"},
      {"1e5", "+1E+5"},
      {"1E-6176", "+1E-6176"},
      {"0E+7000", "+0E+6111"},  // a zero is exact at any exponent
      {"1234567890123456789012345678901234", "+1234567890123456789012345678901234E+0"},
      {"12345678901234567890123456789012340", "+1234567890123456789012345678901234E+1"},
      {"1234567890123456789012345678901234.000", "+1234567890123456789012345678901234E+0"},
      {"  -2.5e-3", "-25E-4"},  // leading blanks and tabs, as the library reads them
      {"\t7", "+7E+0"},
      {"+3141592653589793238462643383279503E-33", "+3141592653589793238462643383279503E-33"},
  };
  for (const auto& [text, expected] : cases) {
    const auto r = df::parseExact(text);
    ASSERT_TRUE(r.has_value()) << text;
    EXPECT_EQ(r->String(), expected) << text;
  }
  EXPECT_EQ(df::Load("2")->String(), "+2E+0");
}

TEST(ParseExact, RefusesInexactNonFiniteAndMalformedTexts) {
  // The values with embedded NULs pass their length, since a view made from a plain literal would
  // end at the first NUL. The literal is split before the 5 because \05 would be read as a single
  // octal escape.
  const std::string_view cases[] = {
      "12345678901234567890123456789012345",  // 35 digits
      "1E+7000",
      "1E-7000",
      "1E-6177",
      "1E+6145",
      "inf",
      "-Infinity",
      "NaN",
      "snan",
      "abc",
      "",
      " ",
      "+",
      "-",
      "e5",
      "1e",
      "1e+",
      // The library reads these as zero or ignores what follows the number.
      ".",
      "+.",
      "-.",
      ".e5",
      "1E5E5",
      "1e5.5",
      "+1E+0|-5E-1",
      "1 ",
      "1.2.3",
      "--1",
      "0x10",
      std::string_view("1\0"
                       "5",
                       3),
      std::string_view("\0", 1),
      std::string_view("15\0", 3),
  };
  for (std::string_view text : cases)
    EXPECT_FALSE(df::parseExact(text).has_value()) << "'" << text << "'";
}

TEST(ParseExact, ReadsLongTexts) {
  // The 500 zeros do not change the value, so the result keeps 34 digits: a 1 and 33 zeros, hence
  // E-33. The 1 appended next makes all 502 digits significant, and the text is refused.
  std::string t = "1." + std::string(500, '0');
  EXPECT_EQ(df::parseExact(t)->String(), "+1000000000000000000000000000000000E-33");
  t += "1";
  EXPECT_FALSE(df::parseExact(t).has_value());
  EXPECT_FALSE(df::parseExact(std::string(200, '9')).has_value());
}

TEST(MustLoad, StopsOnTextsThatFail) {
  EXPECT_EQ(df::MustLoad("6.02214076E+23").String(), "+602214076E+15");
  EXPECT_PANIC(df::MustLoad("1E+7000"), "invalid argument");
  EXPECT_PANIC(df::MustLoad("."), "invalid argument");
}

TEST(StandardString, ReadsBackBitForBit) {
  const char* texts[] = {"+150E-2",
                         "-0E+0",
                         "+0E-6176",
                         "-1E-6176",
                         "+1E+1",
                         "+10E+0",
                         "-9999999999999999999999999999999999E+6111"};
  for (const char* t : texts) {
    const Real x = R(t);
    EXPECT_EQ(x.String(), t);
    // Comparing V is stricter than comparing values: +1E+1 and +10E+0 are the same number but must
    // come back as different data.
    EXPECT_EQ(R(x.String().c_str()).V, x.V);
  }
}

}  // namespace
