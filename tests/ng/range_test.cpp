/*
 * Pins down the 16-bit codes that describe which values a symbol may take, and the operations on
 * them. The tables pair raw codes with expected results, and rangeOf turns a code into a Range.
 * Among the low bits, 1 stands for complex, 2 adds real, 4 adds integer, and 16 and 32 add the
 * plus and minus signs, so a scalar code with more bits describes a smaller set. Matrix codes keep
 * rows and columns in the top two hex digits, above 08 for complex or 0A for real elements.
 */
#include "ng/symbols/range.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "df/text.h"
#include "support/expect_panic.h"

namespace {

using ng::Range;

Range rangeOf(std::uint16_t v) {
  return Range(v);
}

TEST(Range, SubsetFollowsTheChainAndTheSigns) {
  struct Case {
    std::uint16_t a, b;
    bool subset;
  };
  // A code lies inside another when it carries the other's bits: 55 = 32+16+7 holds the bits of
  // both 19 and 35, while 19 lacks the 4 that 23 has.
  const Case cases[] = {
      {55, 19, true},
      {55, 35, true},
      {19, 23, false},
      {7, 3, true},
      {3, 7, false},
      {23, 19, true},
      {19, 3, true},
      {3, 19, false},
      {19, 35, false},
      {39, 35, true},
      {7, 1, true},
      {1, 3, false},
      {55, 7, true},
      {7, 55, false},
      {3, 3, true},
      {0x310A, 0x3108, true},  // real vector in complex vector
      {0x3108, 0x310A, false},
      {0x310A, 0x210A, false},  // shapes differ
      {0x310A, 3, false},
      {3, 0x310A, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rangeOf(c.a).Subset(rangeOf(c.b)), c.subset) << c.a << " in " << c.b;
  }
}

TEST(Range, MaxRTakesTheLargerOrStops) {
  EXPECT_EQ(ng::MaxR(rangeOf(7), rangeOf(3)), rangeOf(3));
  EXPECT_EQ(ng::MaxR(rangeOf(3), rangeOf(7)), rangeOf(3));
  EXPECT_EQ(ng::MaxR(rangeOf(55), rangeOf(19)), rangeOf(19));
  // The plain real range 3 would cover both signs, but MaxR only picks one of its arguments and
  // builds no common superset, so two ranges that do not nest panic.
  EXPECT_PANIC(ng::MaxR(rangeOf(19), rangeOf(35)), "invalid arguments");
  EXPECT_PANIC(ng::MaxR(rangeOf(0x310A), rangeOf(0x210A)), "invalid arguments");
}

TEST(Range, MatrixLiftsTheElementAndChecksTheShape) {
  // The element loses its integer and sign bits on the way in, so 7 becomes the real 3 by 1 code
  // 0x310A. A 1 by 1 shape gives a scalar range back: 19 turns into 3.
  EXPECT_EQ(ng::Matrix(rangeOf(7), 3, 1), rangeOf(0x310A));
  EXPECT_EQ(ng::Matrix(rangeOf(19), 1, 1), rangeOf(3));
  EXPECT_EQ(ng::Matrix(rangeOf(1), 2, 4), rangeOf(0x2408));
  EXPECT_EQ(ng::Matrix(rangeOf(35), 15, 15), rangeOf(0xFF0A));
  // A dimension has one hex digit, so it runs from 1 to 15. The element must be a scalar range,
  // which rules out 0 and another matrix code.
  EXPECT_PANIC(ng::Matrix(rangeOf(3), 16, 1), "invalid argument");
  EXPECT_PANIC(ng::Matrix(rangeOf(3), 1, 0), "invalid argument");
  EXPECT_PANIC(ng::Matrix(rangeOf(0), 2, 2), "invalid argument");
  EXPECT_PANIC(ng::Matrix(rangeOf(0x310A), 2, 2), "invalid argument");
}

TEST(Range, VectorGivesElementAndLength) {
  EXPECT_EQ(rangeOf(0x310A).Vector(), std::make_tuple(rangeOf(3), 3, true));
  EXPECT_EQ(rangeOf(0xA108).Vector(), std::make_tuple(rangeOf(1), 10, true));
  EXPECT_EQ(rangeOf(0x320A).Vector(), std::make_tuple(rangeOf(0), 0, false));
  EXPECT_EQ(rangeOf(3).Vector(), std::make_tuple(rangeOf(0), 0, false));
}

TEST(Range, SignAndPredicates) {
  EXPECT_EQ(rangeOf(19).Sign(), std::make_pair(1, true));
  EXPECT_EQ(rangeOf(39).Sign(), std::make_pair(-1, true));
  // Zero carries both sign bits and so has no single sign. The flag, not the number 0, tells a
  // caller that there is no sign.
  EXPECT_EQ(rangeOf(55).Sign(), std::make_pair(0, false));
  EXPECT_EQ(rangeOf(3).Sign(), std::make_pair(0, false));
  EXPECT_EQ(rangeOf(0x11).Sign(), std::make_pair(0, false));  // not real
  EXPECT_TRUE(rangeOf(23).Plus());
  EXPECT_FALSE(rangeOf(23).Minus());
  EXPECT_TRUE(rangeOf(35).Minus());
  EXPECT_TRUE(rangeOf(55).Zero());
  EXPECT_TRUE(rangeOf(7).Integer());
  EXPECT_FALSE(rangeOf(0x310A).Scalar());
  EXPECT_TRUE(rangeOf(0x310A).Real());
  EXPECT_EQ(rangeOf(39).LiftedToRealComplex(), rangeOf(3));
  EXPECT_EQ(rangeOf(1).LiftedToRealComplex(), rangeOf(1));
  EXPECT_EQ(rangeOf(0).LiftedToRealComplex(), rangeOf(0));
  EXPECT_EQ(rangeOf(0x310A).LiftedToRealComplex(), rangeOf(0x310A));
}

TEST(Range, Descriptions) {
  struct Case {
    std::uint16_t r;
    const char* text;
  };
  // One column reads as a vector, 2 by 3 as a matrix. The last three codes are malformed: 5 has
  // the integer bit without the real bit, 0x310E has the integer bit in a matrix code, and 0x0108
  // has zero rows.
  const Case cases[] = {
      {0, "INVALID"},
      {1, "複素数"},
      {3, "実数"},
      {7, "整数"},
      {19, "実数（＋）"},
      {23, "整数（＋）"},
      {35, "実数（－）"},
      {39, "整数（－）"},
      {55, "ゼロ"},
      {0x310A, "3 次元 実ベクトル"},
      {0xA108, "10 次元 複素ベクトル"},
      {0x230A, "2×3 実行列"},
      {0xFF08, "15×15 複素行列"},
      {5, "???"},
      {0x310E, "???"},
      {0x0108, "???"},
  };
  for (const Case& c : cases) EXPECT_EQ(ng::RangeDesc(rangeOf(c.r)), c.text) << c.r;
}

TEST(Range, Contains) {
  const auto c = [](const char* x, const char* y) {
    return df::ComplexXY(df::MustLoad(x), df::MustLoad(y));
  };
  struct Case {
    std::uint16_t r;
    df::Complex value;
    bool contained;
  };
  const Case cases[] = {
      {23, c("2.5", "0"), true},  // integrality is not tested
      {19, c("0", "0"), true},       {35, c("0", "0"), true},      {35, c("-0", "0"), true},
      {19, c("-1E-30", "0"), false}, {35, c("1E-30", "0"), false}, {39, c("-3", "0"), true},
      {3, c("1", "0"), true},        {3, c("1", "1E-30"), false},  {3, c("1", "-0"), true},
      {55, c("-7", "0"), true},      {55, c("7", "1"), false},     {1, c("1", "1"), true},
      {0, c("0", "0"), false},       {0x310A, c("1", "0"), false}, {0x3108, c("1", "1"), false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(rangeOf(k.r).Contains(k.value), k.contained) << k.r << " " << k.value.String();
  }
  // A NaN imaginary part is not zero; a NaN real part passes the sign test.
  EXPECT_FALSE(rangeOf(3).Contains(df::ComplexXY(df::One(), df::NaN())));
  EXPECT_TRUE(rangeOf(1).Contains(df::NaN_C));
}

TEST(Range, BuiltinSymbols) {
  EXPECT_EQ(ng::BuiltinRange(-2), rangeOf(19));
  EXPECT_EQ(ng::BuiltinRange(-6), rangeOf(19));
  EXPECT_EQ(ng::BuiltinRange(-4), rangeOf(1));
  EXPECT_EQ(ng::BuiltinRange(-50), rangeOf(3));
  EXPECT_EQ(ng::BuiltinRange(-51), rangeOf(19));
  EXPECT_EQ(ng::BuiltinRange(-52), rangeOf(35));
  EXPECT_EQ(ng::BuiltinRange(-53), rangeOf(1));
  EXPECT_EQ(ng::BuiltinRange(-12), rangeOf(3));
  EXPECT_EQ(ng::BuiltinRange(-110), rangeOf(3));
}

}  // namespace
