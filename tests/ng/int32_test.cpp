/*
 * Pins down 32-bit integer helpers whose valid range is symmetric, from -2147483647 to 2147483647,
 * so -2^31 counts as out of range. Checked operations return 0 on overflow and set a caller-owned
 * flag, which a test reads after one call or a run of calls. With a null flag an overflow panics
 * instead. Later tests cover rounding, signs and factor lists, mostly as tables of edge cases.
 */
#include "ng/store/int32.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/expect_panic.h"

namespace ng {
namespace {

// One below the smallest value ToInt32 accepts. Mod, GCD and Factor are still expected to handle
// it as a raw argument.
constexpr std::int32_t kMin = INT32_MIN;

TEST(Int32, RangeAndRecord) {
  EXPECT_TRUE(IsInt32(2147483647));
  EXPECT_TRUE(IsInt32(-2147483647));
  EXPECT_FALSE(IsInt32(-2147483648LL));
  EXPECT_FALSE(IsInt32(2147483648LL));
  EXPECT_EQ(ToInt32(-5), -5);
  EXPECT_PANIC(ToInt32(-2147483648LL), "");
  EXPECT_TRUE(Is0(Int32{0}));
  const Int32 v{3};
  EXPECT_TRUE(v.Positive() && !v.Negative() && v.Is(3) && v.Not(4));
  EXPECT_TRUE(v.Least(3) && v.Most(3) && v.Above(2) && v.Below(4));
  EXPECT_FALSE(v.Above(3) || v.Below(3));
  EXPECT_EQ(Sgn(-9), -1);
  EXPECT_EQ(Sgn(0), 0);
  EXPECT_EQ(Abs(-9), 9);
  EXPECT_EQ(Negate(9), -9);
}

TEST(Int32, CheckedArithmetic) {
  struct Case {
    std::int32_t got;
    std::int32_t want;
    bool overflow;
  };
  // One flag per row, because a flag stays set once raised and a shared one would hide which row
  // overflowed. It must be declared before the table, whose initialisers write to it.
  bool f[12] = {};
  const Case cases[] = {
      {Mul(65536, 32768, &f[0]), 0, true},   // 2^31
      {Mul(-65536, 32768, &f[1]), 0, true},  // -2^31 counts as an overflow
      {Mul(46341, -46340, &f[2]), -2147441940, false},
      {Add(2147483647, 1, &f[3]), 0, true},
      {Add(-2147483647, -1, &f[4]), 0, true},
      {Sub(-2147483646, 1, &f[5]), -2147483647, false},
      {Sub(0, 2147483647, &f[6]), -2147483647, false},
      {Pow(2, 31, &f[7]), 0, true},
      {Pow(-2, 31, &f[8]), 0, true},
      {Pow(-3, 3, &f[9]), -27, false},
      {Pow(5, 0, &f[10]), 1, false},
      {Pow(2, 30, &f[11]), 1 << 30, false},  // no square is taken past the top bit
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].got, cases[i].want) << i;
    EXPECT_EQ(f[i], cases[i].overflow) << i;
  }
  bool g = false;
  EXPECT_EQ(Pow(-1, 2147483647, &g), -1);
  EXPECT_EQ(Pow(0, 0, &g), 1);
  EXPECT_EQ(Pow(46340, 2, &g), 2147395600);
  EXPECT_EQ(Pow(3, 19, &g), 1162261467);
  EXPECT_FALSE(g);
  // 3^20 is 3486784401, past 2147483647, while 3^19 above still fits. The shared flag is therefore
  // checked as false before this call and as true after it.
  EXPECT_EQ(Pow(3, 20, &g), 0);
  EXPECT_TRUE(g);
  EXPECT_PANIC(Pow(2, -1, &g), "invalid argument");
  EXPECT_PANIC(Mul(65536, 65536, nullptr), "");  // no flag: the caller asserted
  EXPECT_EQ(checked(-2147483647, nullptr), -2147483647);
}

TEST(Int32, FlagIsNeverCleared) {
  bool flag = false;
  Add(2147483647, 1, &flag);
  // An in-range addition leaves the earlier overflow visible, so a caller can chain operations and
  // look once at the end, provided the flag started as false.
  EXPECT_EQ(Add(1, 2, &flag), 3);
  EXPECT_TRUE(flag);
}

TEST(Int32, SumRestartsAfterAnOverflow) {
  bool flag = false;
  const std::vector<std::int32_t> ok = {1, 2, 3, -10};
  EXPECT_EQ(Sum(ok, &flag), -4);
  EXPECT_FALSE(flag);
  const std::vector<std::int32_t> over = {2147483647, 1, 5, 6};
  // 2147483647 + 1 overflows to 0, and the sum goes on from there: 0 + 5 + 6 = 11. Only the flag
  // tells this from a true total.
  EXPECT_EQ(Sum(over, &flag), 11);
  EXPECT_TRUE(flag);
}

TEST(Int32, Factorial) {
  bool flag = false;
  EXPECT_EQ(Factorial(0, &flag), 1);
  EXPECT_EQ(Factorial(5, &flag), 120);
  EXPECT_EQ(Factorial(12, &flag), 479001600);
  EXPECT_FALSE(flag);
  // 13! is 6227020800, too large, while 12! is the last factorial that fits.
  EXPECT_EQ(Factorial(13, &flag), 0);
  EXPECT_TRUE(flag);
  EXPECT_PANIC(Factorial(-1, &flag), "invalid argument");
}

TEST(Int32, DivisionAndParity) {
  EXPECT_EQ(Div(7, -2), -3);
  // Div truncates towards zero and the remainder takes the dividend's sign: 7 = (-2)(-3) + 1, and
  // -7 = 2(-3) - 1.
  EXPECT_EQ(Mod(7, -2), 1);
  EXPECT_EQ(Div(-7, 2), -3);
  EXPECT_EQ(Mod(-7, 2), -1);
  EXPECT_TRUE(Divisible(-12, 4));
  EXPECT_FALSE(Divisible(13, 4));
  EXPECT_PANIC(Div(1, 0), "");
  EXPECT_PANIC(Mod(1, 0), "");
  // The quotient would be 2^31, which does not fit, and a plain % on these operands is undefined
  // in C++.
  EXPECT_EQ(Mod(kMin, -1), 0);
  EXPECT_EQ(Div2(-7), -4);  // floor
  EXPECT_EQ(Div2(7), 3);
  // Matches the floor of Div2: -7 = 2(-4) + 1, so the result is 1 where Mod gives -1.
  EXPECT_EQ(Mod2(-7), 1);
  EXPECT_TRUE(Odd(-7));
  EXPECT_TRUE(Even(-8));
}

TEST(Int32, GcdKeepsItsSign) {
  struct Case {
    std::int32_t a, b, gcd;
  };
  // The signs are those that Euclid's steps with truncated remainders leave. For 4 and -6 the
  // remainders are 4, -2, 0, giving -2; for kMin and 6 they are -2, 0, also giving -2.
  const Case cases[] = {
      {4, -6, -2}, {-4, 6, 2},  {12, 18, 6},    {-12, -18, -6}, {0, 5, 5},
      {5, 0, 5},   {7, -1, -1}, {kMin, -1, -1}, {kMin, 6, -2},  {2147483647, 2147483646, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(GCD(c.a, c.b), c.gcd) << c.a << " " << c.b;
  EXPECT_TRUE(Coprime(-3, 7));
  // The GCD here is -1, so coprimality has to accept either sign.
  EXPECT_TRUE(Coprime(7, -1));
  EXPECT_TRUE(NotCoprime(4, -6));
}

TEST(Int32, CeilSqrt) {
  struct Case {
    std::int32_t n, r;
  };
  // Rows sit on and just past perfect squares. 46340 squared is 2147395600, so one more rounds up
  // to 46341, whose own square no longer fits in 32 bits.
  const Case cases[] = {{0, 0},
                        {1, 1},
                        {2, 2},
                        {3, 2},
                        {4, 2},
                        {16, 4},
                        {17, 5},
                        {2147395600, 46340},
                        {2147395601, 46341},
                        {2147483647, 46341}};
  for (const Case& c : cases) EXPECT_EQ(CeilSqrt(c.n), c.r) << c.n;
  EXPECT_PANIC(CeilSqrt(-1), "invalid argument");
}

std::vector<std::pair<Int32, Int32>> pairs(std::initializer_list<std::pair<int, int>> list) {
  std::vector<std::pair<Int32, Int32>> out;
  for (auto [p, e] : list) out.push_back({Int32{p}, Int32{e}});
  return out;
}

TEST(Int32, Factor) {
  struct Case {
    std::int32_t n;
    std::int32_t sign;
    std::vector<std::pair<Int32, Int32>> factors;
  };
  // Zero has sign 0 and no factors, and 1 and -1 have only their sign. kMin factors as 2^31 with
  // sign -1 although its magnitude is out of range.
  const Case cases[] = {
      {-360, -1, pairs({{2, 3}, {3, 2}, {5, 1}})},
      {2147483647, 1, pairs({{2147483647, 1}})},
      {1, 1, {}},
      {-1, -1, {}},
      {0, 0, {}},
      {2, 1, pairs({{2, 1}})},
      {-3, -1, pairs({{3, 1}})},
      {49, 1, pairs({{7, 2}})},
      {2 * 46337, 1, pairs({{2, 1}, {46337, 1}})},
      {1073741824, 1, pairs({{2, 30}})},
      {kMin, -1, pairs({{2, 31}})},
      {2147483646, 1, pairs({{2, 1}, {3, 2}, {7, 1}, {11, 1}, {31, 1}, {151, 1}, {331, 1}})},
  };
  for (const Case& c : cases) {
    const auto [sign, factors] = Factor(c.n);
    EXPECT_EQ(sign, c.sign) << c.n;
    // Vectors compare in order, so primes must come out ascending with their exponents.
    EXPECT_EQ(factors, c.factors) << c.n;
  }
}

}  // namespace
}  // namespace ng
