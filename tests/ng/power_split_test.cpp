/*
 * Tests the helpers that take powers, numeric quotients and radicals apart and put them back
 * together. The shift calls return an exponent and base pair, the unshift calls build a node from
 * such a pair, and shiftAllRootNum sorts a list of factors into integer radicals and the rest. The
 * nodes are built directly in one Memory, so forms a simplifier would rewrite, such as 2/4 or 1/0,
 * reach the helpers unchanged.
 */
#include "ng/simplify/power_split.h"

#include <gtest/gtest.h>

#include "ng/simplify/coefficients.h"
#include "ng/store/num_quotient.h"
#include "support/expect_panic.h"

namespace ng {
namespace {

class PowerSplit : public ::testing::Test {
 protected:
  Expr I(std::int32_t v) { return Expr::Integer(v); }
  // Builds the quotient node as given: no reduction, no sign change and no check for a zero
  // denominator.
  Expr Q(std::int32_t p, std::int32_t q) { return m.Div(I(p), I(q)); }

  Memory m;
  const Expr x = Expr::Symbol(0x40004000);
  const Expr y = Expr::Symbol(0x40008000);
};

TEST_F(PowerSplit, ShiftPowerReadsBaseAndExponent) {
  const Expr p = m.Pow(x, y);
  EXPECT_EQ(shiftPower(m, p), std::make_pair(y, x));
  EXPECT_EQ(shiftPower(m, x), std::make_pair(I(1), x));
}

TEST_F(PowerSplit, UnshiftPowerNeverMerges) {
  const std::int32_t before = m.Length();
  EXPECT_EQ(unshiftPower(m, I(0), x), I(1));
  EXPECT_EQ(unshiftPower(m, I(1), x), x);
  // Exponents 0 and 1 are answered without allocating, so the memory length must not move.
  EXPECT_EQ(m.Length(), before);
  const Expr inner = m.Pow(x, I(3));
  // (x^3)^2 stays a power of a power; it is not folded into x^6.
  const Expr p = unshiftPower(m, I(2), inner);
  ASSERT_EQ(p.Type, ExprType::Pow);
  EXPECT_EQ(m.Take2(p), (std::array<Expr, 2>{inner, I(2)}));
  EXPECT_PANIC(unshiftPower(m, I(2), I(0)), "");
}

TEST_F(PowerSplit, FractionalExponents) {
  // The fraction comes back reduced with its sign on top: 2/4 gives 1/2 and 3/(-6) gives -1/2. An
  // exponent that is no valid number leaves the whole node as the base, with exponent 1.
  EXPECT_EQ(shiftFracPower(m, m.Pow(x, Q(2, 4))), std::make_pair(ReduceF(1, 2), x));
  EXPECT_EQ(shiftFracPower(m, m.Pow(x, Q(3, -6))), std::make_pair(ReduceF(-1, 2), x));
  EXPECT_EQ(shiftFracPower(m, m.Pow(x, I(-3))), std::make_pair(IntF(-3), x));
  const Expr symbolic = m.Pow(x, y);
  EXPECT_EQ(shiftFracPower(m, symbolic), std::make_pair(OneF(), symbolic));
  const Expr overZero = m.Pow(x, Q(1, 0));
  EXPECT_EQ(shiftFracPower(m, overZero), std::make_pair(OneF(), overZero));
  EXPECT_EQ(shiftFracPower(m, I(5)), std::make_pair(OneF(), I(5)));

  EXPECT_EQ(unshiftFracPower(m, ZeroF(), x), I(1));
  EXPECT_EQ(unshiftFracPower(m, OneF(), x), x);
  const Expr cube = unshiftFracPower(m, IntF(3), x);
  EXPECT_EQ(m.Take2(cube), (std::array<Expr, 2>{x, I(3)}));
  const Expr root = unshiftFracPower(m, ReduceF(-1, 2), x);
  ASSERT_EQ(root.Type, ExprType::Pow);
  const NumQuotient e = unDivNum(m, m.Child(root, 1));
  EXPECT_TRUE(e.Ok);
  EXPECT_EQ(std::make_pair(e.P, e.Q), std::make_pair(-1, 2));
  // A zero base panics even with exponent 1, and so does an unreduced fraction such as 2/2.
  EXPECT_PANIC(unshiftFracPower(m, OneF(), I(0)), "");
  EXPECT_PANIC(unshiftFracPower(m, Frac64{Int32{2}, Int32{2}}, x), "");
}

TEST_F(PowerSplit, IntegerQuotients) {
  EXPECT_TRUE(isDivNum(m, Q(3, 4)));
  EXPECT_FALSE(isDivNum(m, m.Div(I(3), x)));
  EXPECT_FALSE(isDivNum(m, Q(3, 0)));
  EXPECT_FALSE(isDivNum(m, I(3)));
  // 7/2 splits into 3 + 1/2. Negative parts, above or below, are refused with Ok false.
  const MixedNumber seven = unDivNum3(m, Q(7, 2));
  EXPECT_TRUE(seven.Ok);
  EXPECT_EQ(seven.Whole, 3);
  EXPECT_EQ(seven.Remainder, 1);
  EXPECT_EQ(seven.Q, 2);
  const MixedNumber half = unDivNum3(m, Q(1, 2));
  EXPECT_TRUE(half.Ok);
  EXPECT_EQ(half.Whole, 0);
  EXPECT_EQ(half.Remainder, 1);
  EXPECT_FALSE(unDivNum3(m, Q(-7, 2)).Ok);
  EXPECT_FALSE(unDivNum3(m, Q(7, -2)).Ok);
}

TEST_F(PowerSplit, RadicalsGroupedByIndex) {
  bool overflow = false;
  const Expr half = Q(1, 2), third = Q(1, 3);
  const Expr list[] = {m.Pow(I(2), half), m.Pow(I(3), half), m.Pow(I(5), third), x};
  // The two square roots share index 2, so their radicands multiply to 6.
  const RootGroups g = shiftAllRootNum(m, list, &overflow);
  EXPECT_FALSE(overflow);
  using G = std::vector<std::pair<std::int32_t, Int32>>;
  const auto groups = [](const RootGroups& r) { return G(r.Groups.begin(), r.Groups.end()); };
  const auto others = [](const RootGroups& r) {
    return std::vector<Expr>(r.Others.begin(), r.Others.end());
  };
  EXPECT_EQ(groups(g), (G{{2, Int32{6}}, {3, Int32{5}}}));
  EXPECT_EQ(others(g), std::vector<Expr>{x});

  // One radical is left alone.
  const Expr single[] = {m.Pow(I(2), half), x};
  const RootGroups none = shiftAllRootNum(m, single, &overflow);
  EXPECT_TRUE(none.Groups.empty());
  EXPECT_EQ(others(none), std::vector<Expr>(std::begin(single), std::end(single)));

  // Negative, symbolic and integer-power bases are not radicals of integers.
  const Expr nonRadicals[] = {m.Pow(I(-2), half), m.Pow(x, half), m.Pow(I(2), I(2))};
  EXPECT_TRUE(shiftAllRootNum(m, nonRadicals, &overflow).Groups.empty());

  // 65536 · 32768 = 2^31, one above the int32 maximum. The group then holds 0, so the flag must be
  // checked before its radicand is used.
  const Expr big[] = {m.Pow(I(65536), half), m.Pow(I(32768), half)};
  const RootGroups over = shiftAllRootNum(m, big, &overflow);
  EXPECT_TRUE(overflow);
  EXPECT_EQ(groups(over), (G{{2, Int32{0}}}));

  // The exponent 3/2 has a whole part of 1, which panics instead of being grouped.
  const Expr notCanonical[] = {m.Pow(I(2), Q(3, 2)), m.Pow(I(3), half)};
  EXPECT_PANIC(shiftAllRootNum(m, notCanonical, &overflow), "");
}

}  // namespace
}  // namespace ng
