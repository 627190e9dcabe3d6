#include "ng/symbols/physical_constants.h"

#include <gtest/gtest.h>

#include <string_view>

#include "df/text.h"
#include "ng/units/unit.h"
#include "support/expect_panic.h"

namespace ng {
namespace {

struct Expected {
  ConstKey key;
  std::string_view text;
  std::string_view standard;  // the text's exact decimal, cohort included
  Dimension dimension;
};

TEST(PhysicalConstants, ValuesAndUnitsOfTheTable) {
  const BaseUnit L = kBaseLength, M = kBaseMass, T = kBaseTime, I = kBaseCurrent,
                 K = kBaseTemperature, N = kBaseAmount;
  // Gaussian units (Fr) have fractional exponents in base units.
  const Dimension charge = dim2(T, 1, I, 1);
  const Dimension fr = dim3f(L, 3, 2, M, 1, 2, T, -1, 1);
  const Expected table[] = {
      {1, "1.602176634e-19", "+1602176634E-28", charge},
      {2, "4.80320471257026372e-10", "+480320471257026372E-27", fr},
      {3, "9.1093837139e-31", "+91093837139E-41", dim1(M, 1)},
      {4, "1.67262192595e-27", "+167262192595E-38", dim1(M, 1)},
      {5, "1.67492750056e-27", "+167492750056E-38", dim1(M, 1)},
      {6, "299792458", "+299792458E+0", dim2(L, 1, T, -1)},
      {7, "8.854187818789432958374090758826582e-12", "+8854187818789432958374090758826582E-45",
       dim4(L, -3, M, -1, T, 4, I, 2)},
      {8, "1.25663706127e-6", "+125663706127E-17", dim4(L, 1, M, 1, T, -2, I, -2)},
      {9, "6.67430e-11", "+667430E-16", dim3(L, 3, M, -1, T, -2)},
      {10, "9.80665", "+980665E-5", dim2(L, 1, T, -2)},
      {11, "6.62607015e-34", "+662607015E-42", dim3(L, 2, M, 1, T, -1)},
      {12, "1.054571817646156391262428003302281e-34", "+1054571817646156391262428003302281E-67",
       dim3(L, 2, M, 1, T, -1)},
      {13, "1.380649e-23", "+1380649E-29", dim4(L, 2, M, 1, T, -2, K, -1)},
      {14, "5.670374419184429453970996731889233e-8", "+5670374419184429453970996731889233E-41",
       dim3(M, 1, T, -3, K, -4)},
      {15, "6.02214076e23", "+602214076E+15", dim1(N, -1)},
      {16, "8.31446261815324", "+831446261815324E-14",
       dim4(L, 2, M, 1, T, -2, K, -1).WithNewPower(N, IntF(-1))},
      {17, "9.64853321233100184e4", "+964853321233100184E-13", dim3(T, 1, I, 1, N, -1)},
      {18, "0.02241396954501413773501110288675055", "+2241396954501413773501110288675055E-35",
       dim2(L, 3, N, -1)},
      {19, "0.02271095464148557506", "+2271095464148557506E-20", dim2(L, 3, N, -1)},
  };
  for (const Expected& e : table) {
    const Quantity& q = Qty(e.key);
    EXPECT_TRUE(df::ExactlyEqual(q.Value.X, df::MustLoad(e.text))) << e.key;
    EXPECT_EQ(q.Value.X.String(), e.standard) << e.key;
    EXPECT_TRUE(q.Value.Y.ExactlyZero()) << e.key;
    ASSERT_TRUE(q.Unit.has_value());
    EXPECT_EQ(UnitDimension(q.Unit), e.dimension) << e.key;
  }
}

TEST(PhysicalConstants, UnitsAreTheNamedOnes) {
  EXPECT_TRUE(UnitIdentical(Qty(6).Unit, unit2("m", 1, "s", -1)));
  EXPECT_TRUE(UnitIdentical(Qty(2).Unit, unit1("Fr", 1)));
  EXPECT_FALSE(UnitIdentical(Qty(2).Unit, unit1("C", 1)));
  EXPECT_TRUE(UnitIdentical(Qty(18).Unit, Qty(19).Unit));
  EXPECT_FALSE(df::ExactlyEqual(Qty(18).Value.X, Qty(19).Value.X));
  EXPECT_TRUE(UnitIdentical(Qty(9).Unit, unit3("N", 1, "m", 2, "kg", -2)));
  EXPECT_PANIC(Qty(0), "");
  EXPECT_PANIC(Qty(20), "");
}

// The derived constants against their definitions, computed with mpmath at
// 60 digits and rounded to 34 (tests/ng/gen/physical_constants.py). Two of the
// table's texts are a few units in the last place off the correctly rounded
// value; they are kept as the table gives them.
TEST(PhysicalConstants, DerivedConstantsAgreeWithTheirDefinitions) {
  struct Derived {
    ConstKey key;
    std::string_view truth;  // correctly rounded
    int ulps;                // distance of the table's text
  };
  const Derived derived[] = {
      {12, "1.054571817646156391262428003302281e-34", 0},  // h / 2 pi
      {7, "8.854187818789432958374090758826582e-12", 0},   // 1 / (mu0 c^2)
      {14, "5.670374419184429453970996731889231e-8", 2},   // 2 pi^5 k^4 / (15 h^3 c^2)
      {17, "96485.3321233100184", 0},                      // e NA
      {16, "8.31446261815324", 0},                         // k NA
      {18, "0.02241396954501413773501110288675056", 1},    // R 273.15 K / 101325 Pa
      {19, "0.02271095464148557506", 0},                   // R 273.15 K / 100000 Pa
      {2, "4.80320471257026372e-10", 0},                   // e c / 10 with c in cm/s
  };
  for (const Derived& d : derived) {
    bool undefined = false;
    const df::Real truth = df::MustLoad(d.truth);
    const df::Real diff = df::Abs(df::Sub(Qty(d.key).Value.X, truth, &undefined));
    // One unit in the last of 34 digits.
    const df::Real ulp = df::E(truth.Unpack().Exponent - 33);
    const df::Real allowed = df::Mul(df::Number(d.ulps), ulp, &undefined);
    EXPECT_TRUE(df::LessEqual(diff, allowed) && df::LessEqual(allowed, diff)) << d.key;
    EXPECT_FALSE(undefined);
  }
}

}  // namespace
}  // namespace ng
