// Representation, constants, classification, comparisons, the undefined flag
// and the conversions of Real.

#include "df/real.h"

#include <gtest/gtest.h>

#include <limits>

#include "decimal_testing.h"
#include "support/expect_panic.h"

namespace {

using df::Real;
using df_testing::R;
using df_testing::Show;

TEST(RealConstants, HaveTheirBitPatternsAndTexts) {
  struct Case {
    Real value;
    std::uint64_t high, low;
    const char* text;
  };
  // The top bit of the high word is the sign, the next 14 bits are the exponent plus 6176, and the
  // rest starts the coefficient. 0x3040 is thus exponent 0 and 0x3042 exponent 1, which is why Ten
  // is stored as 1E+1 and not as 10E+0.
  const Case cases[] = {
      {df::Zero, 0x3040000000000000, 0, "+0E+0"},
      {df::One(), 0x3040000000000000, 1, "+1E+0"},
      {df::Two(), 0x3040000000000000, 2, "+2E+0"},
      {df::Ten, 0x3042000000000000, 1, "+1E+1"},
      {df::PI, 0x2FFE9AE4795796A7, 0xBABE5564E6F39F8F, "+3141592653589793238462643383279503E-33"},
      {df::NaN(), 0x7C00000000000000, 0, "NaN"},
      {df::Inf(1), 0x7800000000000000, 0, "+Inf"},
      {df::Inf(-1), 0xF800000000000000, 0, "-Inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.High(), c.high) << c.text;
    EXPECT_EQ(c.value.Low(), c.low) << c.text;
    EXPECT_EQ(Show(c.value), c.text);
  }
  // The texts read back to the same words.
  EXPECT_EQ(R("+1E+1").V, df::Ten.V);
  EXPECT_EQ(R("3.141592653589793238462643383279503").V, df::PI.V);
  // The all-zero default is a zero of the smallest exponent, equal to Zero.
  EXPECT_EQ(Show(Real{}), "+0E-6176");
  // Equality goes by value, so two zeros with different exponents are equal although their words
  // differ.
  EXPECT_TRUE(df::ExactlyEqual(Real{}, df::Zero));
}

TEST(RealNumber, IsExactWithExponentZero) {
  // The smallest int32 is included because its magnitude does not fit the type, so a conversion
  // that negates first in int32 would overflow.
  for (std::int32_t n : {0, 1, -1, 7, -250, 2147483647, std::numeric_limits<std::int32_t>::min()}) {
    const Real r = df::Number(n);
    // Comparing words and not values makes sure that the exponent is 0, as in the text of the
    // integer.
    EXPECT_EQ(r.V, R(std::to_string(n).c_str()).V) << n;
  }
  EXPECT_EQ(df::Number(-5).String(), "-5E+0");
  EXPECT_EQ(df::fromInt32(0).String(), "+0E+0");
}

TEST(RealClassification, CoversEveryKindOfDatum) {
  struct Case {
    Real x;
    bool good, inf, nan;
    // Sign is 0 for zeros of both signs, so it can't be used to detect −0. For NaN it follows the
    // sign bit and is never 0, which is what allows the check of ExactlyZero against it below.
    int sign;
  };
  const Case cases[] = {
      {df::Zero, true, false, false, 0},
      {df::Negate(df::Zero), true, false, false, 0},
      {R("0E+5"), true, false, false, 0},
      {R("-2.5"), true, false, false, -1},
      {R("1E-6176"), true, false, false, 1},
      {df::Inf(1), false, true, false, 1},
      {df::Inf(-1), false, true, false, -1},
      {df::NaN(), false, false, true, 1},
      {df::Negate(df::NaN()), false, false, true, -1},
      {Real::FromWords(0x7E00000000000000, 0), false, false, true, 1},  // signalling
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.x));
    EXPECT_EQ(c.x.Good(), c.good);
    EXPECT_EQ(c.x.Bad(), !c.good);
    EXPECT_EQ(c.x.Inf(), c.inf);
    EXPECT_EQ(c.x.NaN(), c.nan);
    EXPECT_EQ(c.x.Sign(), c.sign);
    EXPECT_EQ(c.x.ExactlyZero(), c.sign == 0);
  }
}

// ExactlyZero decides from the bits; the library's equality with Zero is the
// reference, non-canonical encodings included.
TEST(RealClassification, ExactlyZeroAgreesWithTheLibrary) {
  // The two neighbours 10³⁴ − 1 and 10³⁴ mark the limit of the coefficient: from 10³⁴ on the
  // encoding is non-canonical and reads as zero. A test that only looks for an all-zero
  // coefficient would miss these data.
  const Real cases[] = {
      df::Zero,
      Real{},
      df::One(),
      R("-0E-100"),
      R("9999999999999999999999999999999999"),
      Real::FromWords(0x3041ED09BEAD87C0, 0x378D8E63FFFFFFFF),  // 10³⁴ − 1, canonical
      Real::FromWords(0x3041ED09BEAD87C0, 0x378D8E6400000000),  // 10³⁴: non-canonical
      Real::FromWords(0x3041FFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF),
      Real::FromWords(0x6000000000000000, 5),  // steering bits 11
      Real::FromWords(0xE800000000000001, 0),
      df::NaN(),
      df::Inf(1),
  };
  for (const Real& x : cases)
    EXPECT_EQ(x.ExactlyZero(), df::ExactlyEqual(x, df::Zero))
        << std::hex << x.High() << " " << x.Low();
}

TEST(RealComparisons, AreQuietAndTreatNaNAsUnordered) {
  const Real one = df::One(), nan = df::NaN();
  EXPECT_TRUE(df::Less(one, df::Two()));
  EXPECT_FALSE(df::Less(df::Two(), one));
  EXPECT_TRUE(df::Greater(df::Two(), one));
  EXPECT_FALSE(df::Less(nan, one));
  EXPECT_FALSE(df::Less(one, nan));
  // LessEqual is true when an operand is NaN, so it can't be replaced by Less or ExactlyEqual,
  // which are false for NaN. Code that must reject NaN has to test for it separately.
  EXPECT_TRUE(df::LessEqual(nan, one));
  EXPECT_TRUE(df::LessEqual(one, nan));
  EXPECT_TRUE(df::LessEqual(one, one));
  EXPECT_TRUE(df::ExactlyEqual(R("1E+1"), R("10")));
  EXPECT_TRUE(df::ExactlyEqual(df::Zero, df::Negate(df::Zero)));
  EXPECT_FALSE(df::ExactlyEqual(nan, nan));
  EXPECT_TRUE(df::Less(df::Inf(-1), R("-1E+6144")));
}

TEST(RealFlag, ReportsInvalidOperationsOnly) {
  bool flag = false;
  // A finite nonzero number over zero has an exact infinite result, with the sign taken from the
  // operands. Only 0/0 at the end of this test has no value at all.
  const Real q = df::Div(df::One(), df::Zero, &flag);
  EXPECT_EQ(Show(q), "+Inf");
  EXPECT_FALSE(flag);
  EXPECT_EQ(Show(df::Div(df::Negate(df::One()), df::Zero, &flag)), "-Inf");
  EXPECT_FALSE(flag);
  // Overflow and underflow are not invalid either.
  EXPECT_EQ(Show(df::Mul(R("1E+6000"), R("1E+6000"), &flag)), "+Inf");
  EXPECT_TRUE(df::Mul(R("1E-6000"), R("1E-6000"), &flag).ExactlyZero());
  EXPECT_FALSE(flag);
  // A NaN operand gives NaN without the flag.
  EXPECT_TRUE(df::Add(df::NaN(), df::One(), &flag).NaN());
  EXPECT_FALSE(flag);

  EXPECT_TRUE(df::Div(df::Zero, df::Zero, &flag).NaN());
  EXPECT_TRUE(flag);
}

// Because the flag is only ever set, a chain of operations can share one and check it once at the
// end. The caller has to reset it before starting a new computation.
TEST(RealFlag, IsNeverCleared) {
  bool flag = false;
  EXPECT_TRUE(df::Sqrt(df::Negate(df::One()), &flag).NaN());
  EXPECT_TRUE(flag);
  EXPECT_EQ(df::Add(df::One(), df::One(), &flag).String(), "+2E+0");
  EXPECT_TRUE(flag);
}

TEST(RealFlag, InvalidResultIsTheNaNConstant) {
  bool flag = false;
  const Real cases[] = {df::Div(df::Inf(1), df::Inf(-1), &flag),
                        df::Mul(df::Inf(1), df::Zero, &flag),
                        df::Add(df::Inf(1), df::Inf(-1), &flag),
                        df::Sub(df::Inf(1), df::Inf(1), &flag), df::Sqrt(R("-1E-10"), &flag)};
  // Each of these forms leaves the same words, so neither a sign nor a payload from the underlying
  // operation reaches the result.
  for (const Real& r : cases) EXPECT_EQ(r.V, df::NaN().V);
  EXPECT_TRUE(flag);
  // A signalling NaN operand is invalid too.
  bool f2 = false;
  EXPECT_EQ(df::Add(Real::FromWords(0x7E00000000000000, 0), df::One(), &f2).V, df::NaN().V);
  EXPECT_TRUE(f2);
}

TEST(RealFlag, NullIsAccepted) {
  EXPECT_TRUE(df::Div(df::Zero, df::Zero, nullptr).NaN());
  EXPECT_TRUE(df::Sqrt(df::Negate(df::One()), nullptr).NaN());
  // ScaleShift takes the same optional pointer. 1E+6144 times ten lies above the range and becomes
  // infinite.
  EXPECT_TRUE(R("1E+6144").ScaleShift(1, nullptr).Inf());
}

TEST(RealSignOperations, FlipOrClearTheSignBitOfAnyDatum) {
  EXPECT_EQ(df::Negate(df::Zero).String(), "-0E+0");
  EXPECT_EQ(df::Negate(R("-150E-2")).String(), "+150E-2");
  // Only the top bit changes, 0x7C to 0xFC, so these operations work on NaN and infinity too and
  // have no need of a flag.
  EXPECT_EQ(df::Negate(df::NaN()).High(), 0xFC00000000000000);
  EXPECT_EQ(df::Abs(df::Inf(-1)).V, df::Inf(1).V);
  EXPECT_EQ(df::Abs(R("-0E+3")).String(), "+0E+3");
  // The difference takes the smaller exponent of the operands: 150E-2 − 50E-2 = 100E-2, with the
  // zeros kept.
  EXPECT_EQ(df::Sub(R("1.50"), R("0.5"), nullptr).String(), "+100E-2");
}

TEST(RealClamp, LimitsAndPassesNaN) {
  // A value outside the limits is replaced by the limit itself, while one inside is returned as it
  // is. NaN is neither below nor above a limit and comes out unchanged.
  const Real low = df::One(), high = df::Two();
  EXPECT_EQ(Show(df::Clamp(df::Inf(-1), low, high)), "+1E+0");
  EXPECT_EQ(Show(df::Clamp(df::Inf(1), low, high)), "+2E+0");
  EXPECT_TRUE(df::Clamp(df::NaN(), low, high).NaN());
  EXPECT_EQ(Show(df::Clamp(R("3"), low, high)), "+2E+0");
  EXPECT_EQ(Show(df::Clamp(R("0.5"), low, high)), "+1E+0");
  EXPECT_EQ(Show(df::Clamp(R("1.50"), low, high)), "+150E-2");  // cohort kept
}

TEST(RealSetMax, IgnoresNaNOnEitherSide) {
  Real m = df::One();
  df::SetMax(&m, df::Two());
  EXPECT_EQ(m.String(), "+2E+0");
  df::SetMax(&m, df::One());
  // The comparison with NaN is false, so the maximum stays.
  df::SetMax(&m, df::NaN());
  EXPECT_EQ(m.String(), "+2E+0");
  // The same rule keeps a NaN that is already in the target for good. A running maximum therefore
  // has to start from a number.
  Real n = df::NaN();
  df::SetMax(&n, df::Two());
  EXPECT_TRUE(n.NaN());
}

TEST(RealScale, ShiftsByPowersOfTen) {
  EXPECT_EQ(df::E(-2).String(), "+1E-2");
  EXPECT_EQ(df::E(0).String(), "+1E+0");
  // The exponent field goes no higher than 6111. 1E+6144 can only be stored with the coefficient
  // padded to 34 digits, as 10³³ · 10^6111.
  EXPECT_EQ(df::E(6144).String(), "+1000000000000000000000000000000000E+6111");
  EXPECT_EQ(df::E(-6176).String(), "+1E-6176");
  bool flag = false;
  EXPECT_EQ(R("1.5").ScaleShift(3, &flag).String(), "+15E+2");
  // Leaving the range gives an infinity with the sign of the operand and is not an invalid
  // operation.
  EXPECT_EQ(Show(R("-1.5").ScaleShift(7000, &flag)), "-Inf");
  EXPECT_FALSE(flag);
}

TEST(RealRound, TiesAwayFromZero) {
  // Ties go away from zero on both sides, so 2.5 becomes 3 and not the even 2. −0.4 keeps its sign
  // as −0, and 1E+5 is already an integer and keeps its exponent.
  const std::pair<const char*, const char*> cases[] = {
      {"2.5", "+3E+0"},  {"-2.5", "-3E+0"},        {"0.5", "+1E+0"}, {"-0.4", "-0E+0"},
      {"1.49", "+1E+0"}, {"12345.5", "+12346E+0"}, {"1E+5", "+1E+5"}};
  for (const auto& [x, expected] : cases) EXPECT_EQ(Show(df::Round(R(x))), expected) << x;
  EXPECT_TRUE(df::Round(df::NaN()).NaN());
  EXPECT_EQ(Show(df::Round(df::Inf(-1))), "-Inf");
}

TEST(RealInt32, AcceptsExactIntegersOnly) {
  struct Case {
    const char* x;
    // The two conversions differ in one value: Number also refuses the smallest int32, so what it
    // returns can always be negated within the type.
    std::optional<std::int32_t> exact, number;
  };
  // What counts is the value, not the form: 4.000 and 1E+1 are integers. A tiny fraction such as
  // 1E-300 is refused and not rounded to 0.
  const Case cases[] = {
      {"2147483647", 2147483647, 2147483647},
      {"-2147483647", -2147483647, -2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min(), std::nullopt},
      {"2147483648", std::nullopt, std::nullopt},
      {"2.5", std::nullopt, std::nullopt},
      {"1E+1", 10, 10},
      {"-0", 0, 0},
      {"4.000", 4, 4},
      {"1E-300", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(df::intoInt32Exact(R(c.x)), c.exact) << c.x;
    EXPECT_EQ(R(c.x).Number(), c.number) << c.x;
  }
  // An argument that is NaN or infinite stops with a panic, while a finite one that doesn't fit
  // gives an empty optional. Callers have to check for the first kind beforehand.
  EXPECT_PANIC(df::intoInt32Exact(df::NaN()), "invalid argument");
  EXPECT_PANIC(df::Inf(1).Number(), "invalid argument");
}

TEST(RealFloat64, FailsOnOverflowAndUnderflowOnly) {
  // A double ends near 1.8E+308, so both of these are out of its range. Being inexact is no
  // failure, as 0.1 shows, and infinities and NaN convert because double has them too.
  EXPECT_FALSE(df::intoFloat64(R("1E+400")).has_value());
  EXPECT_FALSE(df::intoFloat64(R("1E-400")).has_value());
  EXPECT_EQ(df::intoFloat64(R("0.1")), 0.1);
  EXPECT_EQ(df::intoFloat64(df::Inf(-1)), -INFINITY);
  EXPECT_TRUE(std::isnan(*df::intoFloat64(df::NaN())));
  // Float64 replaces a failed conversion by 0, even when the value was too large. Where the
  // difference matters, intoFloat64 has to be used.
  EXPECT_EQ(R("1E+400").Float64(), 0.0);
  EXPECT_EQ(R("-2.5").Float64(), -2.5);
}

TEST(RealFloat64, ConvertsToThirtyFourDigits) {
  EXPECT_EQ(df::Decimal(0.5).String(), "+5E-1");  // exact values take the shortest cohort
  // These are the first 34 digits of the binary value nearest to 0.1, so the result differs from
  // the decimal read from the text "0.1".
  EXPECT_EQ(df::Decimal(0.1).String(), "+1000000000000000055511151231257827E-34");
  EXPECT_EQ(df::fromFloat64(-3.0).String(), "-3E+0");
  EXPECT_TRUE(df::Decimal(INFINITY).Inf());
}

TEST(RealRound32, KeepsSevenDigits) {
  // The coefficient is rounded to seven digits: 1.234567891 becomes 1.234568. Shorter values such
  // as 2.5 are not padded.
  EXPECT_EQ(R("1.234567891").Round32()->String(), "+1234568E-6");
  EXPECT_EQ(R("2.5").Round32()->String(), "+25E-1");
  // Seven-digit decimals end just below 1E+97, and 1E-110 lies under their smallest step. Both
  // give an empty optional, while NaN and the infinities are passed on as values.
  EXPECT_FALSE(R("1E+97").Round32().has_value());
  EXPECT_FALSE(R("1E-110").Round32().has_value());
  EXPECT_TRUE(df::NaN().Round32()->NaN());
  EXPECT_EQ(Show(*df::Inf(-1).Round32()), "-Inf");
}

}  // namespace
