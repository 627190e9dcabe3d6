/*
 * Checks the table of known dimensions, the lookups on it, and the reduction of compound units
 * that follows its defaults. The table tests go from a row to its dimension, then to its unit
 * choices and their factors to base units, with the first choice serving as the default.
 * UnitDeflate is tested by the text of the unit it returns and by its overflow flag, which each
 * check starts at false. The last test builds small tables of its own to reach the checks that the
 * real rows pass.
 */
#include "ng/units/known_dimension.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "df/text.h"
#include "expected_unit_factors.h"
#include "ng/units/unit_table.h"
#include "support/expect_panic.h"
#include "unit_testing.h"

namespace {

using unit_testing::text;
using unit_testing::U;
using unit_testing::unitOf;

using ng::Unit;
using ng::UnitMap;

constexpr ng::BaseUnit L = ng::kBaseLength, M = ng::kBaseMass, T = ng::kBaseTime,
                       I = ng::kBaseCurrent, N = ng::kBaseAmount;

TEST(KnownDimensions, TableRowsInOrder) {
  const auto rows = ng::KnownDimensions();
  ASSERT_EQ(rows.size(), std::size_t{ng::kKnownDimensionCount});
  EXPECT_EQ(rows.front().first, "無次元量");
  EXPECT_TRUE(rows.front().second.IsOne());
  EXPECT_EQ(rows[1].first, "時間");
  EXPECT_EQ(rows.back().first, "電気双極子・磁気モーメント（CGS）");
  // The numbers after each base are numerator and denominator: length to the 5/2, mass to the 1/2,
  // time to the -1.
  EXPECT_EQ(rows.back().second, ng::dim3f(L, 5, 2, M, 1, 2, T, -1, 1));
  const auto plain = ng::DimensionUnitList(ng::Dimension());
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_TRUE(plain[0].first.Empty());
  EXPECT_TRUE(plain[0].second.IsOne());
}

// Every unit choice's factor against the replayed NIST values, row by row.
TEST(KnownDimensions, ChoiceFactorsMatchTheReferenceValues) {
  // One index runs through the choices of all rows, so the expected values must keep the table's
  // order of rows and of choices; a choice added in the middle shifts every later comparison.
  std::size_t i = 0;
  for (const auto& [description, dimension] : ng::KnownDimensions()) {
    for (const auto& [unit, factor] : ng::DimensionUnitList(dimension)) {
      // Stops before reading past the expected values when the table has more choices; the count
      // after the loops catches the opposite case.
      ASSERT_LT(i, std::size(kExpectedChoiceFactors));
      const ExpectedFactor& want = kExpectedChoiceFactors[i++];
      // The dimensionless row's one choice is the empty unit, listed as "".
      EXPECT_TRUE(df::ExactlyEqual(factor.V, df::MustLoad(want.factor)))
          << description << " " << want.name << ": " << factor.V.String();
      EXPECT_EQ(ng::UnitDimension(unit), dimension) << want.name;
    }
  }
  EXPECT_EQ(i, std::size(kExpectedChoiceFactors));
}

TEST(KnownDimensions, Lookups) {
  const ng::Dimension volume = ng::dim1(L, 3);
  EXPECT_EQ(ng::DimensionName(volume), std::make_pair(std::string_view("体積"), true));
  const auto choices = ng::DimensionUnitList(volume);
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(text(choices[0].first), "L^1");
  // The factor converts to base units: one litre is 0.001 cubic metres.
  EXPECT_TRUE(df::ExactlyEqual(choices[0].second.V, df::MustLoad("0.001")));
  EXPECT_EQ(text(choices[1].first), "m^3");
  EXPECT_TRUE(choices[1].second.IsOne());
  EXPECT_EQ(text(ng::DimensionDefaultUnit(volume)), "L^1");

  struct Case {
    ng::Dimension d;
    const char* name;
    const char* unit;
    const char* factor;
  };
  // Each factor is that of the first choice. For the CGS charge, cm gives 0.01 and the root of dyn
  // gives the root of 0.00001, about 0.0031623, so the product is about 3.1623E-5.
  const Case cases[] = {
      {ng::dim2(M, 1, N, -1), "モル質量", "g^1 mol^-1", "0.001"},
      {ng::dim2(L, -3, N, 1), "濃度", "mol^1 L^-1", "1000"},
      {ng::dim3(L, 2, M, 1, T, -2).WithNewPower(N, ng::IntF(-1)), "モルエネルギー", "mol^-1 kJ^1",
       "1000"},
      {ng::dim3f(L, 3, 2, M, 1, 2, T, -1, 1), "電荷・磁束（CGS）", "cm^1 dyn^1/2",
       "3.162277660168379331998893544432719E-5"},
      {ng::dim4(L, -2, M, -1, T, 4, I, 2), "静電容量", "F^1", "1"},
      {ng::dim4(L, 2, M, 1, T, -4, I, -2), "エラスタンス", "F^-1", "1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ng::DimensionName(c.d), std::make_pair(std::string_view(c.name), true)) << c.name;
    const auto list = ng::DimensionUnitList(c.d);
    ASSERT_FALSE(list.empty()) << c.name;
    EXPECT_EQ(text(list[0].first), c.unit);
    EXPECT_TRUE(df::ExactlyEqual(list[0].second.V, df::MustLoad(c.factor))) << c.name;
  }
}

// A dimension without a row has no name and no choices, yet its default unit still exists, put
// together from the base units.
TEST(KnownDimensions, OutsideTheTable) {
  for (const ng::Dimension& d : {ng::dim1(L, 4), ng::dim1(T, 3), ng::dim2(L, 1, M, 1)}) {
    EXPECT_EQ(ng::DimensionName(d), std::make_pair(std::string_view(""), false));
    EXPECT_TRUE(ng::DimensionUnitList(d).empty());
  }
  EXPECT_EQ(text(ng::DimensionDefaultUnit(ng::dim2(L, 1, M, 1))), "m^1 kg^1");
  EXPECT_EQ(text(ng::DimensionDefaultUnit(ng::dim1(L, 4))), "m^4");
}

TEST(UnitDeflate, Cases) {
  struct Case {
    UnitMap in;
    const char* out;
  };
  // The expected text covers the unit alone: km times m becomes m^2, and the factor of 1000 does
  // not show in it. A unit already in the default's shape keeps its own units, as km per h does.
  const Case cases[] = {
      {unitOf({{"deg", 1}}), "(none)"},                    // the dimensionless default
      {unitOf({{"N", 1}, {"m", 1}}), "J^1"},               // two entries against one
      {unitOf({{"km", 1}, {"h", -1}}), "km^1 h^-1"},       // already the default's shape
      {unitOf({{"km", 1}, {"m", 1}}), "m^2"},              // merged into the first
      {unitOf({{"m", 1}, {"km", -1}}), "(none)"},          // cancelled
      {unitOf({{"deg", 1}, {"ppm", 1}}), "(none)"},        // dimensionless pairs go
      {unitOf({{"deg", 1}, {"m", 1}}), "m^1"},             // length: default m
      {unitOf({{"kWh", 1}}), "kWh^1"},                     // energy, one named unit
      {unitOf({{"cm", 1}, {"g", 1}}), "cm^1 g^1"},         // not a known dimension
      {unitOf({{"s", 1}, {"min", 1}, {"h", 1}}), "s^3"},   // three into one
      {unitOf({{"kg", 1}, {"m", 2}, {"s", -2}}), "J^1"},   // energy in base units
      {unitOf({{"mm", 1}, {"km", -1}, {"s", 1}}), "s^1"},  // the length cancels
      {unitOf({{"J", 1}, {"s", 1}}), "s^1 J^1"},           // action: the default itself
      {unitOf({{"s", 1}, {"kJ", 1}}), "s^1 kJ^1"},         // same shape
      {unitOf({{"N", 1}, {"cm", -1}}), "cm^-1 N^1"},       // spring constant, N m^-1 shape
      {unitOf({{"m", 2}, {"s", -2}}), "s^-2 m^2"},         // dose: the default itself
      {unitOf({{"Gy", 1}}), "s^-2 m^2"},                   // dose: to the default
      {ng::EmptyUnit(), "(none)"},
  };
  for (const Case& c : cases) {
    bool invalid = false;
    EXPECT_EQ(text(ng::UnitDeflate(c.in, &invalid)), c.out) << text(c.in);
    EXPECT_FALSE(invalid);
  }
  bool invalid = false;
  // No unit at all is different from the empty unit: it comes back as absent, not as "(none)", and
  // is not an overflow.
  EXPECT_EQ(text(ng::UnitDeflate(std::nullopt, &invalid)), "absent");
  EXPECT_FALSE(invalid);
}

TEST(UnitDeflate, OverflowSetsTheFlag) {
  bool invalid = false;
  // Merging the two lengths adds their powers, 2147483647 + 1, which is one more than a signed
  // 32-bit integer holds.
  const UnitMap big = ng::unitFromEntries(
      std::vector<ng::UnitEntry>{{U("m"), ng::IntF(2147483647)}, {U("km"), ng::IntF(1)}});
  ng::UnitDeflate(big, &invalid);
  EXPECT_TRUE(invalid);
}

TEST(KnownDimensions, TablesReadFromTwoThreads) {
  // Both elements exist before the threads start, so each thread writes only its own string and
  // the vector never reallocates under them.
  std::vector<std::string> seen(2);
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    // The index is captured by value because the loop goes on changing it while the thread runs.
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < 200; ++i) {
        bool invalid = false;
        seen[t] = text(ng::UnitDeflate(unitOf({{"km", 1}, {"m", 1}}), &invalid));
      }
    });
  }
  // The results may be read only after both joins.
  for (auto& th : threads) th.join();
  EXPECT_EQ(seen[0], "m^2");
  EXPECT_EQ(seen[1], "m^2");
}

// The start-up checks, on rows of their own.
TEST(KnownDimensions, MakingTheListChecksTheRows) {
  using Row = ng::known_dimension_table::Row;
  // A row without units has nothing to take a dimension from; the next one mixes a length with a
  // time. Both must panic.
  EXPECT_PANIC(ng::known_dimension_table::MakeKnownDimensions(std::vector<Row>{{{}, "x"}}), "");
  EXPECT_PANIC(ng::known_dimension_table::MakeKnownDimensions(
                   std::vector<Row>{{{ng::unit1("m", 1), ng::unit1("s", 1)}, "x"}}),
               "");
  const auto list = ng::known_dimension_table::MakeKnownDimensions(
      std::vector<Row>{{{ng::unit1("km", 1), ng::unit1("m", 1)}, "a"}, {{ng::unit1("s", 1)}, "b"}});
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].dimension, ng::dim1(L, 1));
  // The first unit of the row is the default, so the factor is that of km, 1000, and not that of
  // m.
  EXPECT_TRUE(df::ExactlyEqual(list[0].defaultUnitFactor.V, df::Number(1000)));
  EXPECT_EQ(list[0].unitList.size(), 2u);
  // Passes by returning: the two rows are a length and a time.
  ng::known_dimension_table::CheckDistinct(list);
  // Units of different size still share a dimension: km and m are both lengths. Building accepts
  // the two rows, as each is consistent in itself, and only the check across rows panics.
  const auto twice = ng::known_dimension_table::MakeKnownDimensions(
      std::vector<Row>{{{ng::unit1("km", 1)}, "a"}, {{ng::unit1("m", 1)}, "b"}});
  EXPECT_PANIC(ng::known_dimension_table::CheckDistinct(twice), "");
}

}  // namespace
