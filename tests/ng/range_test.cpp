#include "ng/analysis/range.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "df/text.h"
#include "support/expect_panic.h"

namespace {

using ng::Range;

Range R(std::uint16_t v) {
  return Range(v);
}

TEST(Range, SubsetFollowsTheChainAndTheSigns) {
  struct Case {
    std::uint16_t a, b;
    bool subset;
  };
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
    EXPECT_EQ(R(c.a).Subset(R(c.b)), c.subset) << c.a << " in " << c.b;
  }
}

TEST(Range, MaxRTakesTheLargerOrStops) {
  EXPECT_EQ(ng::MaxR(R(7), R(3)), R(3));
  EXPECT_EQ(ng::MaxR(R(3), R(7)), R(3));
  EXPECT_EQ(ng::MaxR(R(55), R(19)), R(19));
  EXPECT_PANIC(ng::MaxR(R(19), R(35)), "invalid arguments");
  EXPECT_PANIC(ng::MaxR(R(0x310A), R(0x210A)), "invalid arguments");
}

TEST(Range, MatrixLiftsTheElementAndChecksTheShape) {
  EXPECT_EQ(ng::Matrix(R(7), 3, 1), R(0x310A));
  EXPECT_EQ(ng::Matrix(R(19), 1, 1), R(3));
  EXPECT_EQ(ng::Matrix(R(1), 2, 4), R(0x2408));
  EXPECT_EQ(ng::Matrix(R(35), 15, 15), R(0xFF0A));
  EXPECT_PANIC(ng::Matrix(R(3), 16, 1), "invalid argument");
  EXPECT_PANIC(ng::Matrix(R(3), 1, 0), "invalid argument");
  EXPECT_PANIC(ng::Matrix(R(0), 2, 2), "invalid argument");
  EXPECT_PANIC(ng::Matrix(R(0x310A), 2, 2), "invalid argument");
}

TEST(Range, VectorGivesElementAndLength) {
  EXPECT_EQ(R(0x310A).Vector(), std::make_tuple(R(3), 3, true));
  EXPECT_EQ(R(0xA108).Vector(), std::make_tuple(R(1), 10, true));
  EXPECT_EQ(R(0x320A).Vector(), std::make_tuple(R(0), 0, false));
  EXPECT_EQ(R(3).Vector(), std::make_tuple(R(0), 0, false));
}

TEST(Range, SignAndPredicates) {
  EXPECT_EQ(R(19).Sign(), std::make_pair(1, true));
  EXPECT_EQ(R(39).Sign(), std::make_pair(-1, true));
  EXPECT_EQ(R(55).Sign(), std::make_pair(0, false));
  EXPECT_EQ(R(3).Sign(), std::make_pair(0, false));
  EXPECT_EQ(R(0x11).Sign(), std::make_pair(0, false));  // not real
  EXPECT_TRUE(R(23).Plus());
  EXPECT_FALSE(R(23).Minus());
  EXPECT_TRUE(R(35).Minus());
  EXPECT_TRUE(R(55).Zero());
  EXPECT_TRUE(R(7).Integer());
  EXPECT_FALSE(R(0x310A).Scalar());
  EXPECT_TRUE(R(0x310A).Real());
  EXPECT_EQ(R(39).LiftedToRealComplex(), R(3));
  EXPECT_EQ(R(1).LiftedToRealComplex(), R(1));
  EXPECT_EQ(R(0).LiftedToRealComplex(), R(0));
  EXPECT_EQ(R(0x310A).LiftedToRealComplex(), R(0x310A));
}

TEST(Range, Descriptions) {
  struct Case {
    std::uint16_t r;
    const char* text;
  };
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
  for (const Case& c : cases) EXPECT_EQ(ng::RangeDesc(R(c.r)), c.text) << c.r;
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
    EXPECT_EQ(R(k.r).Contains(k.value), k.contained) << k.r << " " << k.value.String();
  }
  // A NaN imaginary part is not zero; a NaN real part passes the sign test.
  EXPECT_FALSE(R(3).Contains(df::ComplexXY(df::One(), df::NaN())));
  EXPECT_TRUE(R(1).Contains(df::NaN_C));
}

TEST(Range, BuiltinSymbols) {
  EXPECT_EQ(ng::BuiltinRange(-2), R(19));
  EXPECT_EQ(ng::BuiltinRange(-6), R(19));
  EXPECT_EQ(ng::BuiltinRange(-4), R(1));
  EXPECT_EQ(ng::BuiltinRange(-50), R(3));
  EXPECT_EQ(ng::BuiltinRange(-51), R(19));
  EXPECT_EQ(ng::BuiltinRange(-52), R(35));
  EXPECT_EQ(ng::BuiltinRange(-53), R(1));
  EXPECT_EQ(ng::BuiltinRange(-12), R(3));
  EXPECT_EQ(ng::BuiltinRange(-110), R(3));
}

}  // namespace
