/*
 * Checks fractions of two 32-bit integers: reduction, predicates, comparison and arithmetic, first
 * on hand-picked edges and then against a table of results. Overflow is reported through a flag
 * that the caller passes from call to call; once set, it turns later sums and products into zero.
 * With a null flag, overflow panics instead.
 */
#include "ng/store/frac64.h"

#include <gtest/gtest.h>

#include <vector>

#include "frac64_table.h"
#include "support/expect_panic.h"

namespace ng {
namespace {

// Stores the parts as given after cutting them to 32 bits. Nothing is reduced, so tests can pass a
// negative denominator or a common factor on purpose.
Frac64 fr(std::int64_t n, std::int64_t d) {
  return Frac64{Int32{static_cast<std::int32_t>(n)}, Int32{static_cast<std::int32_t>(d)}};
}

TEST(Frac64, ReduceToNormalForm) {
  struct Case {
    std::int32_t n, d;
    Frac64 want;
  };
  // In normal form the numerator carries the sign, the denominator is positive and zero is 0/1, so
  // 0/-5 becomes 0/1.
  const Case cases[] = {
      {4, -6, fr(-2, 3)}, {-4, 6, fr(-2, 3)},
      {-4, -6, fr(2, 3)}, {0, -5, fr(0, 1)},
      {7, 1, fr(7, 1)},   {-2147483647, -1, fr(2147483647, 1)},
      {6, 3, fr(2, 1)},   {2147483646, -2147483647, fr(-2147483646, 2147483647)},
  };
  for (const Case& c : cases) EXPECT_EQ(ReduceF(c.n, c.d), c.want) << c.n << "/" << c.d;
  EXPECT_PANIC(ReduceF(1, 0), "invalid argument");
  EXPECT_EQ(F(-9, 12), fr(-3, 4));
  EXPECT_EQ(ZeroF(), fr(0, 1));
  EXPECT_EQ(OneF(), fr(1, 1));
  EXPECT_EQ(IntF(-4), fr(-4, 1));
  EXPECT_EQ(Frac64{}, ZeroF());
  EXPECT_EQ(Unpack(fr(-3, 4)), std::make_pair(-3, 4));
  EXPECT_EQ(Unpack64(fr(-3, 4)), std::make_pair(std::int64_t{-3}, std::int64_t{4}));
  EXPECT_EQ(NegateF(fr(-3, 4)), fr(3, 4));
}

TEST(Frac64, Predicates) {
  EXPECT_EQ(SgnF(fr(-3, 4)), -1);
  EXPECT_EQ(SgnF(ZeroF()), 0);
  EXPECT_PANIC(SgnF(fr(3, -4)), "");
  EXPECT_TRUE(IsZeroF(ZeroF()));
  EXPECT_FALSE(IsZeroF(fr(1, 2)));
  EXPECT_TRUE(NotZeroF(fr(1, 2)));
  // The predicates require normal form: 0/2, 2/2 and 1/-1 panic rather than give an answer.
  EXPECT_PANIC(IsZeroF(fr(0, 2)), "");
  EXPECT_TRUE(IsOneF(OneF()));
  EXPECT_FALSE(IsOneF(fr(-1, 1)));
  EXPECT_FALSE(IsOneF(fr(2, 3)));
  EXPECT_PANIC(IsOneF(fr(2, 2)), "");
  EXPECT_PANIC(IsOneF(fr(-3, 3)), "");
  EXPECT_PANIC(IsOneF(fr(1, -1)), "");
}

TEST(Frac64, CompareMinMax) {
  EXPECT_EQ(CmpF(fr(1, 3), fr(1, 2)), -1);
  // The cross products differ by just 1: with n = 2147483646 they are (n + 1)(n - 1) = n^2 - 1 and
  // n^2. Both need about 62 bits, so 32-bit or double arithmetic could not tell them apart.
  EXPECT_EQ(CmpF(fr(2147483647, 2147483646), fr(2147483646, 2147483645)), -1);
  EXPECT_EQ(CmpF(fr(-5, 7), fr(-5, 7)), 0);
  const Frac64 half = fr(1, 2);
  EXPECT_EQ(MinF(fr(1, 3), half), fr(1, 3));
  EXPECT_EQ(MaxF(fr(1, 3), half), half);
  // Ties return the second argument (unreduced forms tell the two apart).
  EXPECT_EQ(MinF(half, fr(2, 4)), fr(2, 4));
  EXPECT_EQ(MaxF(fr(2, 4), half), half);
}

TEST(Frac64, ArithmeticEdgeCases) {
  bool flag = false;
  // 5/30 + 3/30 = 8/30, which must come back reduced to 4/15.
  EXPECT_EQ(AddF(fr(1, 6), fr(1, 10), &flag), fr(4, 15));
  EXPECT_EQ(SubF(fr(1, 2), fr(1, 2), &flag), ZeroF());
  EXPECT_EQ(MulF(fr(2, 3), fr(9, 4), &flag), fr(3, 2));
  EXPECT_EQ(MulF(ZeroF(), fr(5, 7), &flag), ZeroF());
  EXPECT_EQ(MulF(fr(-6, 35), fr(-14, 9), &flag), fr(4, 15));
  // Cross-cancelling keeps every product below the result.
  EXPECT_EQ(MulF(fr(2147483647, 2), fr(2, 2147483647), &flag), OneF());
  EXPECT_FALSE(flag);
  const std::vector<Frac64> list = {fr(1, 2), fr(1, 3), fr(1, 6), fr(-1, 4)};
  EXPECT_EQ(AddFL(list, &flag), fr(3, 4));
  EXPECT_EQ(AddFL({}, &flag), ZeroF());
  EXPECT_FALSE(flag);

  // 65536 * 32768 is 2^31, one more than the largest 32-bit integer, and the denominators of 1
  // leave nothing to cancel.
  EXPECT_EQ(MulF(fr(65536, 1), fr(32768, 1), &flag), ZeroF());
  EXPECT_TRUE(flag);
  EXPECT_PANIC(MulF(fr(65536, 1), fr(32768, 1), nullptr), "");
  EXPECT_PANIC(AddF(fr(2147483647, 1), OneF(), nullptr), "");
}

TEST(Frac64, SetFlagGivesZeroFromThenOn) {
  // Both calls would fit, so the zeros come from the flag alone. A chain of operations can
  // therefore test its flag once, at the end.
  bool flag = true;
  EXPECT_EQ(AddF(fr(1, 2), fr(1, 3), &flag), ZeroF());
  EXPECT_EQ(MulF(fr(1, 2), fr(1, 3), &flag), ZeroF());
}

TEST(Frac64, MatchesPythonFractions) {
  for (const testing::FracCase& c : testing::kFracCases) {
    const Frac64 f = fr(c.fn, c.fd), g = fr(c.gn, c.gd);
    SCOPED_TRACE(::testing::Message() << c.fn << "/" << c.fd << " and " << c.gn << "/" << c.gd);
    // Each operation needs its own flag, since an overflow in the sum would otherwise force the
    // difference and product to zero.
    bool sumFlag = false, difFlag = false, prodFlag = false;
    EXPECT_EQ(AddF(f, g, &sumFlag), fr(c.sumN, c.sumD));
    EXPECT_EQ(sumFlag, c.sumOverflow != 0);
    EXPECT_EQ(SubF(f, g, &difFlag), fr(c.difN, c.difD));
    EXPECT_EQ(difFlag, c.difOverflow != 0);
    EXPECT_EQ(MulF(f, g, &prodFlag), fr(c.prodN, c.prodD));
    EXPECT_EQ(prodFlag, c.prodOverflow != 0);
    EXPECT_EQ(CmpF(f, g), c.cmp);
    // Reducing the first operand must change nothing, which also checks that the table lists it in
    // normal form.
    EXPECT_EQ(ReduceF(static_cast<std::int32_t>(c.fn), static_cast<std::int32_t>(c.fd)), f);
  }
}

}  // namespace
}  // namespace ng
