/*
 * Integer splitting behind exact logarithms and roots is checked on 32-bit values, up to the edge
 * of their range. The logarithm splits take powers of a base out of an integer or a fraction, and
 * the root split takes out a perfect n-th power. When nothing can be taken out, Ok is false and
 * the other fields must be zero, which the tests compare as well.
 */
#include "ng/simplify/lognum.h"

#include <gtest/gtest.h>

namespace ng {
namespace {

TEST(LogNum, LargestPowerOfTheBase) {
  struct Case {
    std::int32_t b, x;
    bool ok;
    std::int32_t k, rest;
  };
  // Where Ok holds, x = b^k * rest with k as large as possible: 12 = 2^2 * 3. Bases 0, 1 and -1
  // are refused, since repeated division by them is undefined or never shrinks x.
  const Case cases[] = {
      {2, 8, true, 3, 1},
      {2, 12, true, 2, 3},
      {2, 3, false, 0, 0},
      {-2, 8, false, 0, 0},  // (-2)^3 leaves -1
      {-2, 4, true, 2, 1},
      {1, 5, false, 0, 0},
      {-1, 5, false, 0, 0},
      {0, 5, false, 0, 0},
      {3, -9, false, 0, 0},
      {3, 0, false, 0, 0},
      {10, 2147483640, true, 1, 214748364},
      {2, 1073741824, true, 30, 1},
  };
  for (const Case& c : cases) {
    const LogSplit s = logNum(Int32{c.b}, Int32{c.x});
    EXPECT_EQ(s.Ok, c.ok) << c.b << ", " << c.x;
    EXPECT_EQ(s.K.V, c.k) << c.b << ", " << c.x;
    EXPECT_EQ(s.Rest.V, c.rest) << c.b << ", " << c.x;
  }
}

TEST(LogNum, FractionsFromTheNumeratorOrElseTheDenominator) {
  const LogSplit2 fromDen = logNum2(Int32{2}, Int32{3}, Int32{8});
  EXPECT_TRUE(fromDen.Ok);
  EXPECT_EQ(fromDen.K.V, -3);
  EXPECT_EQ(fromDen.Num.V, 3);
  EXPECT_EQ(fromDen.Den.V, 1);
  // The numerator goes first: 18 = 3^2 * 2 gives k = 2 and leaves 2/9. The denominator keeps its
  // own factors of 3.
  const LogSplit2 fromNum = logNum2(Int32{3}, Int32{18}, Int32{9});
  EXPECT_TRUE(fromNum.Ok);
  EXPECT_EQ(fromNum.K.V, 2);
  EXPECT_EQ(fromNum.Num.V, 2);
  EXPECT_EQ(fromNum.Den.V, 9);
  const LogSplit2 none = logNum2(Int32{2}, Int32{3}, Int32{5});
  EXPECT_FALSE(none.Ok);
  EXPECT_EQ(none.K.V, 0);
  EXPECT_EQ(none.Num.V, 0);
  EXPECT_EQ(none.Den.V, 0);
}

TEST(RootNum, PerfectPowerAndRemainder) {
  struct Case {
    std::int32_t n, x;
    bool ok;
    std::int32_t out, in;
  };
  // Where Ok holds, x = out^n * in: 360 = 6^2 * 10. A split that could only take out 1 counts as a
  // failure, as for 7 or 1.
  const Case cases[] = {
      {2, 12, true, 2, 3},
      {2, 8, true, 2, 2},
      {3, 8, true, 2, 1},
      {2, 7, false, 0, 0},
      {2, 1, false, 0, 0},
      {1, 8, false, 0, 0},
      {2, -4, false, 0, 0},
      {2, 16, true, 4, 1},
      {2, 360, true, 6, 10},
      {3, 2147483647, false, 0, 0},     // a prime
      {2, 2147395600, true, 46340, 1},  // 46340^2
      {5, 1073741824, true, 64, 1},     // 2^30
  };
  for (const Case& c : cases) {
    const RootSplit s = rootNum(Int32{c.n}, Int32{c.x});
    EXPECT_EQ(s.Ok, c.ok) << c.n << ", " << c.x;
    EXPECT_EQ(s.Out.V, c.out) << c.n << ", " << c.x;
    EXPECT_EQ(s.In.V, c.in) << c.n << ", " << c.x;
  }
}

}  // namespace
}  // namespace ng
