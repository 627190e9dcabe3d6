/*
 * Checks the algebra of units, where a unit is an optional map from named units to fractional
 * exponents. The tests build units from names, combine them by multiplying, raising and inverting,
 * reduce them to a factor and a dimension, and align or order them. Most results are compared as
 * text in map order, so the order of the terms is part of what is expected. Arithmetic failures
 * come back through a bool flag, while misuse panics; each test starts with the flag false and
 * checks it after the calls that share it. An absent unit and an empty one are different values
 * throughout.
 */
#include "ng/units/unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "df/text.h"
#include "ng/units/unit_table.h"
#include "support/expect_panic.h"
#include "unit_testing.h"

namespace {

using unit_testing::text;
using unit_testing::U;
using unit_testing::unitOf;

using ng::Frac64;
using ng::Unit;
using ng::UnitMap;

const ng::Dimension kVelocity = ng::dim2(ng::kBaseLength, 1, ng::kBaseTime, -1);

TEST(UnitFactor, IntoFactorAcceptsOnlyFinitePositiveValues) {
  bool invalid = false;
  EXPECT_TRUE(
      df::ExactlyEqual(ng::IntoFactor(df::MustLoad("2.5"), &invalid).V, df::MustLoad("2.5")));
  EXPECT_FALSE(invalid);
  // The flag is reset in each round, so every bad value has to set it by itself. The returned
  // factor falls back to one.
  for (const df::Real bad : {df::Zero, df::Negate(df::One()), df::NaN(), df::Inf(1)}) {
    invalid = false;
    EXPECT_TRUE(ng::IntoFactor(bad, &invalid).IsOne());
    EXPECT_TRUE(invalid);
  }
  // A caller that doesn't need the flag may pass null and still gets the fallback of one.
  EXPECT_TRUE(ng::IntoFactor(df::Zero, nullptr).IsOne());
  // The test is on the numeric value, so trailing zeros don't matter. NaN counts as not one.
  EXPECT_TRUE(ng::UnitFactor{df::MustLoad("1.000")}.IsOne());
  EXPECT_TRUE(ng::UnitFactor{df::NaN()}.NotOne());
}

TEST(UnitHelpers, BuildFromNames) {
  EXPECT_EQ(text(ng::unit1("m", 2)), "m^2");
  EXPECT_EQ(text(ng::unit2("m", 1, "s", -1)), "s^-1 m^1");  // in list order
  EXPECT_EQ(text(ng::unit2("m", 1, "m", 3)), "m^3");        // the last exponent wins
  EXPECT_EQ(text(ng::unit3("J", 1, "mol", -1, "K", -1)), "K^-1 mol^-1 J^1");
  // The exponent 2/4 is stored in lowest terms as 1/2.
  EXPECT_EQ(text(ng::unit2f("dyn", 2, 4, "cm", 1)), "cm^1 dyn^1/2");
  EXPECT_PANIC(ng::unit1("μm", 1), "");
  // Entries for the same unit replace each other and are not added: the result is -2, where a sum
  // would give 1 - 2 = -1.
  EXPECT_EQ(text(ng::unitFromEntries(
                std::vector<ng::UnitEntry>{{U("s"), ng::IntF(1)}, {U("s"), ng::IntF(-2)}})),
            "s^-2");
  EXPECT_TRUE(ng::EmptyUnit().Empty());
}

TEST(UnitHelpers, DimensionInBaseUnits) {
  EXPECT_EQ(text(ng::DimensionUnit(ng::dim2(ng::kBaseLength, 1, ng::kBaseMass, 1))), "m^1 kg^1");
  EXPECT_EQ(text(ng::DimensionUnit(ng::dim3f(ng::kBaseLength, 3, 2, ng::kBaseMass, 1, 2,
                                             ng::kBaseLuminousFlux, -1, 1))),
            "m^3/2 kg^1/2 lm^-1");
  EXPECT_TRUE(ng::DimensionUnit(ng::Dimension()).Empty());
}

TEST(UnitMultiply, AddsExponentsOfTheSameNamedUnit) {
  bool invalid = false;
  const Unit m = ng::unit1("m", 1);
  // The exponents give 1 - 1 = 0 and the entry is removed, which leaves an empty unit and not an
  // absent one.
  const Unit product = ng::UnitMultiply(m, ng::unit1("m", -1), &invalid);
  ASSERT_TRUE(product.has_value());
  EXPECT_TRUE(product->Empty());
  // Terms merge only when the named unit is the same. km and m share a dimension but stay apart,
  // with no conversion.
  EXPECT_EQ(text(ng::UnitMultiply(ng::unit1("km", 1), m, &invalid)), "m^1 km^1");
  EXPECT_EQ(text(ng::UnitMultiply(unitOf({{"s", -1}, {"kg", 1}}), unitOf({{"m", 2}, {"s", -1}}),
                                  &invalid)),
            "s^-2 m^2 kg^1");
  // Fractions are added exactly: 1/2 + 1/3 = 5/6.
  EXPECT_EQ(text(ng::UnitMultiply(unitOf({{"m", 1, 2}}), unitOf({{"m", 1, 3}}), &invalid)),
            "m^5/6");
  EXPECT_EQ(text(ng::UnitMultiply(m, ng::EmptyUnit(), &invalid)), "m^1");
  EXPECT_FALSE(invalid);
  // An absent operand makes the product absent without raising the flag, unlike in UnitReciprocal.
  EXPECT_EQ(text(ng::UnitMultiply(std::nullopt, m, &invalid)), "absent");
  EXPECT_EQ(text(ng::UnitMultiply(m, std::nullopt, &invalid)), "absent");
  EXPECT_FALSE(invalid);
}

TEST(UnitMultiply, ExponentOverflowSetsTheFlag) {
  bool invalid = false;
  // 2147483647 is the largest 32-bit exponent, so adding 1 overflows. The m entry is dropped and
  // s^1 is still returned, so the result alone doesn't show the failure; only the flag does.
  const Unit big = unitOf({{"m", 2147483647}, {"s", 1}});
  EXPECT_EQ(text(ng::UnitMultiply(big, ng::unit1("m", 1), &invalid)), "s^1");
  EXPECT_TRUE(invalid);
}

TEST(UnitPower, MultipliesEveryExponent) {
  bool invalid = false;
  EXPECT_EQ(text(ng::UnitPower(ng::unit1("m", 2), ng::ReduceF(1, 2), &invalid)), "m^1");
  // 1 · -3/2 = -3/2 for m, and -2 · -3/2 = 3 for s.
  EXPECT_EQ(text(ng::UnitPower(unitOf({{"m", 1}, {"s", -2}}), ng::ReduceF(-3, 2), &invalid)),
            "s^3 m^-3/2");
  EXPECT_EQ(text(ng::UnitPower(ng::unit1("m", 2), 2, 3, &invalid)), "m^4/3");
  // Every exponent becomes 3 · 0 = 0 and is removed, so the zeroth power is the empty unit.
  const Unit zero = ng::UnitPower(ng::unit1("km", 3), ng::ZeroF(), &invalid);
  ASSERT_TRUE(zero.has_value());
  EXPECT_TRUE(zero->Empty());
  EXPECT_EQ(text(ng::UnitPower(std::nullopt, ng::IntF(2), &invalid)), "absent");
  EXPECT_FALSE(invalid);
  // The fraction is built directly, without ReduceF, so 0/2 is not in lowest terms; such an
  // exponent panics instead of setting the flag.
  EXPECT_PANIC(ng::UnitPower(ng::unit1("m", 1), Frac64{ng::Int32{0}, ng::Int32{2}}, &invalid), "");
  // 65536² overflows: the entry goes and the flag is set.
  EXPECT_EQ(text(ng::UnitPower(unitOf({{"m", 65536}, {"s", 1}}), ng::IntF(65536), &invalid)),
            "s^65536");
  EXPECT_TRUE(invalid);
}

TEST(UnitReciprocal, NegatesOrFlagsAbsence) {
  bool invalid = false;
  EXPECT_EQ(text(ng::UnitReciprocal(unitOf({{"m", 1}, {"s", -1, 2}}), &invalid)), "s^1/2 m^-1");
  EXPECT_FALSE(invalid);
  // There is no reciprocal of an absent unit: the result is absent and the flag is set.
  EXPECT_EQ(text(ng::UnitReciprocal(std::nullopt, &invalid)), "absent");
  EXPECT_TRUE(invalid);
}

TEST(UnitReduce, FactorAndDimension) {
  bool invalid = false;
  const auto [f, d] = ng::UnitReduce(ng::unit2("km", 1, "h", -1), &invalid);
  // 1000 / 3600 = 0.2777…, rounded to 34 digits, hence the final 8.
  EXPECT_EQ(f.V.String(), "+2777777777777777777777777777777778E-34");
  EXPECT_EQ(d, kVelocity);
  const auto [f0, d0] = ng::UnitReduce(ng::EmptyUnit(), &invalid);
  EXPECT_TRUE(f0.IsOne());
  EXPECT_TRUE(d0.IsOne());
  // kWh per cm²: 3.6e6 / 1e-4, and a half power through the square root.
  const auto [f1, d1] = ng::UnitReduce(ng::unit2("kWh", 1, "cm", -2), &invalid);
  EXPECT_TRUE(df::ExactlyEqual(f1.V, df::MustLoad("3.6E10")));
  // Energy is mass · length² · time⁻², and dividing by an area cancels the length.
  EXPECT_EQ(d1, ng::dim2(ng::kBaseMass, 1, ng::kBaseTime, -2));
  const auto [f2, d2] = ng::UnitReduce(ng::unit1("kJ", 1), &invalid);
  EXPECT_TRUE(df::ExactlyEqual(f2.V, df::Number(1000)));
  // A dyne is mass · length · time⁻². Its square root gives length^1/2, and the extra cm raises
  // that to 1/2 + 1 = 3/2.
  EXPECT_EQ(ng::UnitDimension(ng::unit2f("dyn", 1, 2, "cm", 1)),
            ng::dim3f(ng::kBaseLength, 3, 2, ng::kBaseMass, 1, 2, ng::kBaseTime, -1, 1));
  EXPECT_FALSE(invalid);
  // An absent unit has no factor or dimension to return, so this panics even though a flag is at
  // hand.
  EXPECT_PANIC(ng::UnitReduce(std::nullopt, &invalid), "invalid argument");
}

TEST(UnitReduce, CancellingDimensionsLeaveNoExponent) {
  bool invalid = false;
  // m·s⁻¹ times s·m⁻¹ through different named units: dimensionless.
  const auto [f, d] =
      ng::UnitReduce(unitOf({{"km", 1}, {"h", -1}, {"s", 1}, {"mm", -1}}), &invalid);
  EXPECT_TRUE(d.IsOne());
  // Equality with a default dimension shows that the cancelled length and time leave no zero
  // exponents behind.
  EXPECT_EQ(d, ng::Dimension());
  EXPECT_FALSE(invalid);
}

TEST(UnitReduce, FactorOverflowIsInvalid) {
  bool invalid = false;
  // A gigaparsec is about 3.09e25 m, so its 300th power is near 10^7647, more than the factor can
  // hold.
  const auto [f, d] = ng::UnitReduce(ng::unit1("Gpc", 300), &invalid);
  EXPECT_TRUE(invalid);
  // The factor falls back to one, but the dimension is still computed in full.
  EXPECT_TRUE(f.IsOne());
  EXPECT_EQ(d, ng::dim1(ng::kBaseLength, 300));
}

TEST(UnitAlign, Cases) {
  bool invalid = false;
  const Unit m = ng::unit1("m", 1);
  // The factor converts from the second unit to the first: 1 km is 1000 m.
  const auto [f, ok] = ng::UnitAlign(m, ng::unit1("km", 1), &invalid);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(df::ExactlyEqual(f.V, df::Number(1000)));
  // Differing dimensions are reported by the bool in the result; the flag stays false, as the last
  // check of this test confirms.
  EXPECT_FALSE(ng::UnitAlign(m, ng::unit1("s", 1), &invalid).second);
  // Absence is not symmetric: an absent second unit aligns with m at factor one, while an absent
  // first unit doesn't align with m.
  const auto [f0, ok0] = ng::UnitAlign(m, std::nullopt, &invalid);
  EXPECT_TRUE(ok0);
  EXPECT_TRUE(f0.IsOne());
  EXPECT_FALSE(ng::UnitAlign(std::nullopt, m, &invalid).second);
  EXPECT_TRUE(ng::UnitAlign(std::nullopt, std::nullopt, &invalid).second);
  EXPECT_TRUE(ng::UnitAlign(ng::EmptyUnit(), ng::EmptyUnit(), &invalid).second);
  // Equal factors give exactly 1, whatever the named units.
  const auto [f1, ok1] = ng::UnitAlign(ng::unit1("Hz", 1), ng::unit1("Bq", 1), &invalid);
  EXPECT_TRUE(ok1);
  EXPECT_TRUE(f1.IsOne());
  const auto [f2, ok2] =
      ng::UnitAlign(ng::unit2("m", 1, "s", -1), ng::unit2("km", 1, "h", -1), &invalid);
  EXPECT_TRUE(ok2);
  EXPECT_EQ(f2.V.String(), "+2777777777777777777777777777777778E-34");
  EXPECT_TRUE(ng::UnitAlign(ng::unit1("deg", 1), ng::EmptyUnit(), &invalid).second);
  EXPECT_FALSE(invalid);
}

TEST(UnitIdentical, AbsentAndEmptyDiffer) {
  EXPECT_TRUE(ng::UnitIdentical(std::nullopt, std::nullopt));
  EXPECT_FALSE(ng::UnitIdentical(ng::EmptyUnit(), std::nullopt));
  EXPECT_FALSE(ng::UnitIdentical(std::nullopt, ng::EmptyUnit()));
  EXPECT_TRUE(ng::UnitIdentical(ng::EmptyUnit(), ng::EmptyUnit()));
  EXPECT_TRUE(ng::UnitIdentical(ng::unit2("m", 1, "s", -1), unitOf({{"s", -1}, {"m", 1}})));
  EXPECT_FALSE(ng::UnitIdentical(ng::unit1("m", 1), ng::unit1("m", 2)));
  // Both directions are tried, since a comparison that walks only one side's entries would miss an
  // extra entry on the other.
  EXPECT_FALSE(ng::UnitIdentical(ng::unit1("m", 1), ng::unit2("m", 1, "s", 1)));
  EXPECT_FALSE(ng::UnitIdentical(ng::unit2("m", 1, "s", 1), ng::unit1("m", 1)));
  // These two align with factor one, yet they are not identical, because identity goes by the
  // named units.
  EXPECT_FALSE(ng::UnitIdentical(ng::unit1("Hz", 1), ng::unit1("Bq", 1)));
}

TEST(UnitIsSinglet, OneEntryOnly) {
  EXPECT_EQ(ng::UnitIsSinglet(ng::unit1("m", 2)), std::make_tuple(U("m"), ng::IntF(2), true));
  // Only a single entry with exponent 1 counts as named, so m^2 gives null and false although it
  // is a singlet.
  EXPECT_EQ(ng::UnitIsNamed(ng::unit1("m", 2)),
            std::make_pair(static_cast<const ng::NamedUnit*>(nullptr), false));
  EXPECT_EQ(ng::UnitIsNamed(ng::unit1("km", 1)), std::make_pair(U("km"), true));
  EXPECT_FALSE(std::get<2>(ng::UnitIsSinglet(ng::EmptyUnit())));
  EXPECT_FALSE(std::get<2>(ng::UnitIsSinglet(std::nullopt)));
  EXPECT_FALSE(std::get<2>(ng::UnitIsSinglet(ng::unit2("m", 1, "s", 1))));
  EXPECT_FALSE(ng::UnitIsNamed(std::nullopt).second);
}

TEST(UnitNormalOrder, PositivesThenDimensionlessThenNames) {
  const auto list = [](const Unit& u) {
    std::vector<std::string> out;
    // The callback returns true to go on to the next entry and false to stop the walk.
    ng::UnitNormalOrderForEach(u, [&out](const ng::NamedUnit* n, Frac64) {
      out.push_back(n->Name);
      return true;
    });
    return out;
  };
  using V = std::vector<std::string>;
  // Positive exponents come before negative ones, and within each sign dimensionless units come
  // first, then the rest by name. In the longer list below, percent, A and kg are positive, and
  // ppm, K and s negative.
  EXPECT_EQ(list(unitOf({{"s", -1}, {"m", 1}, {"deg", 1}})), (V{"deg", "m", "s"}));
  EXPECT_EQ(
      list(unitOf({{"s", -2}, {"ppm", -1}, {"kg", 1}, {"A", 1}, {"percent", 1}, {"K", -1, 2}})),
      (V{"percent", "A", "kg", "ppm", "K", "s"}));
  EXPECT_TRUE(list(ng::EmptyUnit()).empty());
  // Stopping early.
  int visits = 0;
  ng::UnitNormalOrderForEach(ng::unit2("m", 1, "s", 1), [&visits](const ng::NamedUnit*, Frac64) {
    ++visits;
    return false;
  });
  EXPECT_EQ(visits, 1);
  const auto entries = ng::UnitNormalOrderEntryList(ng::unit2("s", -1, "m", 2));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Key, U("m"));
  EXPECT_EQ(entries[0].Value, ng::IntF(2));
  EXPECT_PANIC(ng::UnitNormalOrderEntryList(std::nullopt), "invalid argument");
}

}  // namespace
