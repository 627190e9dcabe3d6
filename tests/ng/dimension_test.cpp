/*
 * Pins down the arithmetic of unit exponents: a dimension holds one reduced fraction per base
 * unit, and equality and hashing rely on each value having a single stored form. Builders and
 * conversions are checked first, since the later tests compare results against dimensions made
 * with them. Products, powers and reciprocals then take optional dimensions, where absence means
 * something other than dimensionless, and report trouble through a flag passed by reference.
 */
#include "ng/units/dimension.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "support/expect_panic.h"

namespace ng {
namespace {

using Entries = std::vector<std::pair<BaseUnit, Frac64>>;

TEST(Dimension, StoredFormIsUnique) {
  const Dimension length = dim1(kBaseLength, 1);
  const Dimension none = length.WithNewPower(kBaseLength, ZeroF());
  EXPECT_EQ(none, Dimension());
  EXPECT_EQ(std::hash<Dimension>{}(none), std::hash<Dimension>{}(Dimension()));
  EXPECT_TRUE(none.IsOne());
  EXPECT_EQ(none.Powers()[0], rawPower{});
  // Each base is followed by a numerator and a denominator. 2/4 and -3/6 reduce to 1/2 and -1/2,
  // and 0/5 leaves no trace of the length.
  EXPECT_EQ(dim3f(kBaseMass, 2, 4, kBaseTime, -3, 6, kBaseLength, 0, 5),
            Dimension().WithNewPower(kBaseMass, F(1, 2)).WithNewPower(kBaseTime, F(-1, 2)));
  // Four values go in but the repeated length collapses, leaving length, mass and the
  // dimensionless one.
  std::unordered_set<Dimension> set = {length, dim1(kBaseLength, 1), dim1(kBaseMass, 1), none};
  EXPECT_EQ(set.size(), 3u);
}

TEST(Dimension, RawPowerConversions) {
  // Zero is stored as 0/0, so a value-initialized power already means "base not present".
  EXPECT_EQ(rawPowerToF(rawPower{0, 0}), ZeroF());
  EXPECT_EQ(rawPowerToF(rawPower{-1, 2}), F(-1, 2));
  EXPECT_EQ(rawPowerFromF(ZeroF()), (rawPower{0, 0}));
  EXPECT_EQ(rawPowerFromF(F(6, -4)), (rawPower{-3, 2}));
  // Brace initialization skips the reduction that F does. Unreduced fractions panic here, because
  // storing them would give one power two forms.
  EXPECT_PANIC(rawPowerFromF(Frac64{Int32{0}, Int32{3}}), "");
  EXPECT_PANIC(rawPowerFromF(Frac64{Int32{2}, Int32{4}}), "");
  EXPECT_EQ(rawPowerF(4, -6), (rawPower{-2, 3}));
  EXPECT_PANIC(rawPowerF(1, 0), "invalid argument");
}

TEST(Dimension, EntriesAndBaseIndex) {
  const Dimension velocity2 = dim2(kBaseLength, 2, kBaseTime, -1);
  // Entries ascend by base index and skip zero powers, so mass, index 1, is missing between length
  // and time.
  EXPECT_EQ(velocity2.Entries(), (Entries{{0, IntF(2)}, {2, IntF(-1)}}));
  // A base index is reported just for a single base to the power exactly 1; two bases, a square, a
  // root or no base all give -1 and false.
  EXPECT_EQ(velocity2.BaseIndex(), std::make_pair(BaseUnit{-1}, false));
  EXPECT_EQ(dim1(kBaseMass, 1).BaseIndex(), std::make_pair(kBaseMass, true));
  EXPECT_EQ(dim1(kBaseMass, 2).BaseIndex(), std::make_pair(BaseUnit{-1}, false));
  EXPECT_EQ(Dimension().WithNewPower(kBaseMass, F(1, 2)).BaseIndex(),
            std::make_pair(BaseUnit{-1}, false));
  EXPECT_EQ(Dimension().BaseIndex(), std::make_pair(BaseUnit{-1}, false));
  EXPECT_EQ(velocity2.PowerOf(kBaseTime), IntF(-1));
  EXPECT_EQ(velocity2.PowerOf(kBaseMass), ZeroF());
  EXPECT_PANIC(velocity2.PowerOf(7), "index out of range");
  EXPECT_PANIC(velocity2.WithNewPower(-1, OneF()), "index out of range");

  std::vector<BaseUnit> seen;
  // Returning false ends the walk: at base 3 the size reaches 2, so base 6 is never visited.
  dim3(0, 1, 3, 1, 6, 1).ForEach([&](BaseUnit b, Frac64) {
    seen.push_back(b);
    return seen.size() < 2;
  });
  EXPECT_EQ(seen, (std::vector<BaseUnit>{0, 3}));  // stopped after the second
}

TEST(Dimension, LaterPairsWin) {
  // A repeated base overwrites the earlier power; adding them would give 3 instead of 2.
  EXPECT_EQ(dim2(0, 1, 0, 2), dim1(0, 2));
  EXPECT_EQ(dim4(0, 1, 1, 1, 2, 1, 1, -3), dim3(0, 1, 1, -3, 2, 1));
  const Entries entries = {{1, IntF(3)}, {4, F(1, 3)}, {1, IntF(-1)}};
  EXPECT_EQ(dimensionFromEntries(entries), dim2(1, -1, 4, 1).WithNewPower(4, F(1, 3)));
  const Entries bad = {{7, OneF()}};
  EXPECT_PANIC(dimensionFromEntries(bad), "index out of range");
}

TEST(Dimension, Arithmetic) {
  bool invalid = false;
  const std::optional<Dimension> length = dim1(kBaseLength, 1);
  const std::optional<Dimension> speed = dim2(kBaseLength, 1, kBaseTime, -1);
  EXPECT_EQ(DimensionMultiply(length, speed, invalid), dim2(kBaseLength, 2, kBaseTime, -1));
  // Each exponent is multiplied by -1/2, so 1 becomes -1/2 and -1 becomes 1/2.
  EXPECT_EQ(DimensionPower(speed, F(-1, 2), invalid),
            Dimension().WithNewPower(kBaseLength, F(-1, 2)).WithNewPower(kBaseTime, F(1, 2)));
  EXPECT_EQ(DimensionPower(speed, ZeroF(), invalid), Dimension());
  EXPECT_EQ(DimensionReciprocal(speed, invalid), dim2(kBaseLength, -1, kBaseTime, 1));
  EXPECT_EQ(DimensionMultiply(speed, DimensionReciprocal(speed, invalid), invalid), Dimension());
  EXPECT_FALSE(invalid);

  // An absent dimension passes through, and only the reciprocal objects.
  EXPECT_EQ(DimensionMultiply(std::nullopt, speed, invalid), std::nullopt);
  EXPECT_EQ(DimensionMultiply(speed, std::nullopt, invalid), std::nullopt);
  EXPECT_EQ(DimensionPower(std::nullopt, F(2, 1), invalid), std::nullopt);
  EXPECT_FALSE(invalid);
  // This must come last, because it raises the flag that the checks above expect to be still
  // false.
  EXPECT_EQ(DimensionReciprocal(std::nullopt, invalid), std::nullopt);
  EXPECT_TRUE(invalid);
}

TEST(Dimension, ExponentOverflowSetsTheFlag) {
  bool invalid = false;
  const std::optional<Dimension> big =
      Dimension().WithNewPower(kBaseLength, IntF(1 << 30)).WithNewPower(kBaseMass, OneF());
  const std::optional<Dimension> squared = DimensionPower(big, IntF(2), invalid);
  EXPECT_TRUE(invalid);
  EXPECT_EQ(squared->PowerOf(kBaseLength), ZeroF());
  // A fresh flag is needed, since the first one is already true and would hide a failure of the
  // product to set it.
  bool invalid2 = false;
  EXPECT_EQ(DimensionMultiply(big, big, invalid2)->PowerOf(kBaseLength), ZeroF());
  EXPECT_TRUE(invalid2);
}

TEST(Dimension, CompatibilityIsAsymmetricInAbsence) {
  const Dimension length = dim1(kBaseLength, 1);
  EXPECT_TRUE(DimensionCompatible(length, std::nullopt));
  EXPECT_TRUE(DimensionCompatible(length, length));
  // Dimensionless is a definite dimension and conflicts with length, whereas an absent second
  // argument matches anything.
  EXPECT_FALSE(DimensionCompatible(length, Dimension()));
  EXPECT_FALSE(DimensionCompatible2(std::nullopt, length));
  EXPECT_TRUE(DimensionCompatible2(length, std::nullopt));
  EXPECT_TRUE(DimensionCompatible2(std::nullopt, std::nullopt));
  EXPECT_TRUE(DimensionCompatible2(length, length));
  EXPECT_FALSE(DimensionCompatible2(length, dim1(kBaseMass, 1)));
}

TEST(Dimension, OptionalHelpers) {
  // Absent counts as one here, so this test alone cannot tell it from dimensionless.
  EXPECT_TRUE(IsOne(std::optional<Dimension>()));
  EXPECT_TRUE(IsOne(std::optional<Dimension>(Dimension())));
  EXPECT_TRUE(NotOne(std::optional<Dimension>(dim1(0, 1))));
  EXPECT_EQ(V(std::nullopt), Dimension());
  EXPECT_EQ(V(dim1(2, 3)), dim1(2, 3));
}

TEST(Dimension, EntryAdaptorsAndKeyOrder) {
  EXPECT_EQ(dimensionKeyCompare(2, 5), -3);
  EXPECT_EQ(dimensionEntryShift(3, F(1, 2)), std::make_pair(F(1, 2), BaseUnit{3}));
  EXPECT_EQ(dimensionEntryUnshift(F(1, 2), 3), std::make_pair(BaseUnit{3}, F(1, 2)));
}

TEST(Dimension, BaseUnitRepr) {
  using R = std::pair<std::string_view, std::string_view>;
  // Rows follow the base index, and the loop below runs to kBaseCount, so another base needs a row
  // here or the loop reads past the array.
  const R expected[] = {{"l", ""}, {"m", ""}, {"t", ""},   {"I", ""},
                        {"T", ""}, {"n", ""}, {"Phi", "v"}};
  for (int b = 0; b < kBaseCount; ++b) EXPECT_EQ(BaseUnitRepr(b), expected[b]) << b;
  EXPECT_PANIC(BaseUnitRepr(7), "index out of range");
}

}  // namespace
}  // namespace ng
