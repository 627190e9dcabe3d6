/*
 * Checks the option lists behind the conversion menus without any window: basic, partial,
 * dimensionless, and split or merge. A list holds titled units sorted by size together with an
 * anchor, the index at which the current unit would stand. Expected lists are derived from the
 * unit tables where possible, so adding a unit there mostly needs no change here, while a few
 * named neighbours pin the order. The builder that places the anchor is tested last with bare
 * factors.
 */
#include "ui/unitconv/unitconv.h"

#include <gtest/gtest.h>

#include "df/text.h"
#include "ng/units/known_dimension.h"
#include "ng/units/unit_table.h"
#include "support/expect_panic.h"
#include "ui/typeset/displayname.h"

namespace {

// The factor that leads from the unit to base units, such as 1000 for the kilometre. An invalid
// reduction is reported as a test failure, but the factor is still returned.
df::Real factorOf(const ng::UnitMap& u) {
  bool invalid = false;
  const df::Real f = ng::UnitReduce(u, &invalid).first.V;
  EXPECT_FALSE(invalid);
  return f;
}

// Options run from the largest factor down.
void expectDescending(const ui::convOpts& opts) {
  // Starts at the second option, so empty and single lists pass. Only a smaller factor before a
  // larger one fails; equal neighbours are allowed.
  for (std::size_t i = 1; i < opts.list.size(); ++i) {
    EXPECT_FALSE(df::Less(factorOf(opts.list[i - 1].unit), factorOf(opts.list[i].unit)))
        << opts.list[i - 1].title << " before " << opts.list[i].title;
  }
}

// Keeps the list's order, so comparing titles also compares the sorting.
std::vector<std::string> titles(const ui::convOpts& opts) {
  std::vector<std::string> out;
  for (const auto& o : opts.list) out.push_back(o.title);
  return out;
}

const ng::NamedUnit* named(const char* name) {
  return ng::LookupNamedUnit(name);
}

// The named units of a dimension from the largest factor down, without one.
std::vector<const ng::NamedUnit*> othersDescending(const ng::NamedUnit* unit) {
  // The table runs from the smallest unit up, hence the reversed copy. The unit is removed by
  // pointer, which works only for a pointer to the table's own entry, as the lookup gives it.
  std::vector<const ng::NamedUnit*> group = ng::OrderedNamedUnits(unit->Dimension);
  std::vector<const ng::NamedUnit*> out(group.rbegin(), group.rend());
  std::erase(out, unit);
  return out;
}

// A single named unit is offered all others of its dimension and never itself.
TEST(UnitConversion, BasicOptionsOfASingleNamedUnit) {
  const ng::NamedUnit* metre = named("m");
  const auto opts = ui::getConvOpts(ng::unit1("m", 1));
  ASSERT_TRUE(opts.has_value());
  const auto others = othersDescending(metre);
  ASSERT_EQ(opts->list.size(), others.size());
  for (std::size_t i = 0; i < others.size(); ++i) {
    EXPECT_EQ(opts->list[i].title, ui::DisplayNamedUnit(*others[i]));
    EXPECT_TRUE(ng::UnitIdentical(opts->list[i].unit, ng::unit1(others[i]->Name, 1)));
  }
  expectDescending(*opts);
  // Just after the metre: km comes before it, dm after it.
  ASSERT_LT(opts->anchor, opts->list.size());
  // The anchor is the first smaller option: km with factor 1000 stands just before it and dm with
  // 0.1 at it.
  EXPECT_EQ(opts->list[opts->anchor - 1].title, "km");
  EXPECT_EQ(opts->list[opts->anchor].title, "dm");
  EXPECT_FALSE(ui::getPartialConvOpts(ng::unit1("m", 1)).has_value());

  // The basic list needs exactly one named unit with exponent 1 and a dimension, so m², m/s,
  // percent and the pure number get none.
  EXPECT_FALSE(ui::getConvOpts(ng::unit1("m", 2)).has_value());
  EXPECT_FALSE(ui::getConvOpts(ng::unit2("m", 1, "s", -1)).has_value());
  EXPECT_FALSE(ui::getConvOpts(ng::unit1("percent", 1)).has_value()) << "dimensionless";
  EXPECT_FALSE(ui::getConvOpts(ng::EmptyUnit()).has_value());
}

// With nothing larger, the anchor is 0. With nothing smaller, it equals the list's size, one past
// the last option, so it has to be checked before it is used as an index.
TEST(UnitConversion, LargestAndSmallestUnitsAnchorAtTheEnds) {
  for (const char* name : {"m", "s", "J", "Pa"}) {
    const std::vector<const ng::NamedUnit*> group = ng::OrderedNamedUnits(named(name)->Dimension);
    const auto largest = ui::getConvOpts(ng::unit1(group.back()->Name, 1));
    const auto smallest = ui::getConvOpts(ng::unit1(group.front()->Name, 1));
    ASSERT_TRUE(largest && smallest) << name;
    EXPECT_EQ(largest->anchor, 0u) << group.back()->Name;
    EXPECT_EQ(smallest->anchor, smallest->list.size()) << group.front()->Name;
    expectDescending(*largest);
  }
}

TEST(UnitConversion, PartialOptionsReplaceOneNamedUnitOfAProduct) {
  // A single named unit counts as partial once its exponent is not 1. The exponent is kept: m²
  // becomes dm², never dm.
  const auto square = ui::getPartialConvOpts(ng::unit1("m", 2));
  ASSERT_TRUE(square.has_value());
  ASSERT_EQ(square->list.size(), 1u);
  EXPECT_EQ(square->list[0].title, "m");
  const ui::convOpts& squared = square->list[0].opts;
  const auto others = othersDescending(named("m"));
  ASSERT_EQ(squared.list.size(), others.size());
  for (std::size_t i = 0; i < others.size(); ++i) {
    EXPECT_TRUE(ng::UnitIdentical(squared.list[i].unit, ng::unit1(others[i]->Name, 2)))
        << squared.list[i].title;
  }
  // Raising to the positive power 2 keeps the order, so the list still descends.
  expectDescending(squared);
  EXPECT_EQ(squared.list[squared.anchor].title, "dm");

  const auto speed = ui::getPartialConvOpts(ng::unit2("m", 1, "s", -1));
  ASSERT_TRUE(speed.has_value());
  ASSERT_EQ(speed->list.size(), 2u);
  EXPECT_EQ(speed->list[0].title, "m");
  EXPECT_EQ(speed->list[1].title, "s");
  // The rest of the product stays as it is: only the metre gives way, first to the largest unit of
  // length.
  EXPECT_TRUE(ng::UnitIdentical(speed->list[0].opts.list[0].unit, ng::unit2("Gpc", 1, "s", -1)));
  const ui::convOpts& perTime = speed->list[1].opts;
  // The largest unit of time comes first although it stands in the denominator, which makes m/Gyr
  // the smallest speed of the list.
  EXPECT_TRUE(ng::UnitIdentical(perTime.list.front().unit, ng::unit2("m", 1, "Gyr", -1)));
  EXPECT_EQ(perTime.list[perTime.anchor].title, "ms");
  // Descending factor of the replacement unit, so ascending factor of m/unit.
  for (std::size_t i = 1; i < perTime.list.size(); ++i) {
    // The arguments are swapped compared with expectDescending, since the exponent -1 turns the
    // order of the factors round.
    EXPECT_FALSE(df::Less(factorOf(perTime.list[i].unit), factorOf(perTime.list[i - 1].unit)));
  }

  EXPECT_FALSE(ui::getPartialConvOpts(ng::unit1("percent", 2)).has_value());
  EXPECT_FALSE(ui::getPartialConvOpts(ng::EmptyUnit()).has_value());
  // A missing unit is a caller's error and panics, unlike the empty unit above, which is valid and
  // just has no options.
  EXPECT_PANIC(ui::getPartialConvOpts(std::nullopt), "invalid argument");
}

TEST(UnitConversion, DimensionlessOptions) {
  // Percent: the others and the plain number, anchored after percent's place.
  const auto percent = ui::getDimOneConvOpts(ng::unit1("percent", 1));
  ASSERT_TRUE(percent.has_value());
  const auto t = titles(*percent);
  EXPECT_EQ(std::count(t.begin(), t.end(), "%"), 0);
  // The plain number has factor 1 and so heads the list; its unit is empty.
  EXPECT_EQ(t.front(), "1 (rad)");
  EXPECT_TRUE(percent->list.front().unit.Empty());
  // Percent is 0.01 and falls between the degree, π/180 ≈ 0.0175, and permil, 0.001.
  EXPECT_EQ(t[percent->anchor - 1], "°");
  EXPECT_EQ(t[percent->anchor], "permil");
  expectDescending(*percent);

  // The plain number: every dimensionless named unit, each smaller than 1.
  const auto one = ui::getDimOneConvOpts(ng::EmptyUnit());
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->anchor, 0u);
  EXPECT_EQ(one->list.size(), ng::OrderedDimensionlessNamedUnits(false).size());
  EXPECT_EQ(titles(*one).front(), "°");
  expectDescending(*one);
  EXPECT_FALSE(ui::getSplitMergeConvOpts(ng::EmptyUnit()).has_value());

  // A dimensioned unit without dimensionless units gets them added.
  const auto speed = ui::getDimOneConvOpts(ng::unit2("m", 1, "s", -1));
  ASSERT_TRUE(speed.has_value());
  // The plain number is no option here, since it would leave m/s unchanged; the list starts with
  // the largest dimensionless unit multiplied in.
  EXPECT_TRUE(ng::UnitIdentical(speed->list.front().unit, ng::unit3("deg", 1, "m", 1, "s", -1)));

  // Several dimensionless units (or one with another exponent) are replaced
  // together, anchored by their joint factor: deg² (3.0e-4) lies between
  // permil and permyriad.
  const auto degrees = ui::getDimOneConvOpts(ng::unit2("deg", 2, "m", 1));
  ASSERT_TRUE(degrees.has_value());
  EXPECT_EQ(titles(*degrees)[degrees->anchor], "permyriad");
  // The first option drops deg² altogether and leaves the metre; the second puts a plain degree in
  // its place, with exponent 1 instead of 2.
  EXPECT_TRUE(ng::UnitIdentical(degrees->list.front().unit, ng::unit1("m", 1)));
  EXPECT_TRUE(ng::UnitIdentical(degrees->list[1].unit, ng::unit2("deg", 1, "m", 1)));
}

// A named unit is offered its product of base units, and such a product is offered the units it
// can be merged into. The current form itself is left out, which is why the newton and its base
// form each list just the other.
TEST(UnitConversion, SplitOrMergeWithTheBaseUnitProduct) {
  const auto newton = ui::getSplitMergeConvOpts(ng::unit1("N", 1));
  ASSERT_TRUE(newton.has_value());
  EXPECT_EQ(titles(*newton), (std::vector<std::string>{"kg * m * s^-2"}));
  EXPECT_TRUE(ng::UnitIdentical(newton->list[0].unit, ng::unit3("kg", 1, "m", 1, "s", -2)));

  const auto base = ui::getSplitMergeConvOpts(ng::unit3("kg", 1, "m", 1, "s", -2));
  ASSERT_TRUE(base.has_value());
  EXPECT_EQ(titles(*base), (std::vector<std::string>{"N"}))
      << "no base-unit item for the base form";

  const auto joule = ui::getSplitMergeConvOpts(ng::unit1("J", 1));
  ASSERT_TRUE(joule.has_value());
  EXPECT_EQ(titles(*joule).front(), "kg * m^2 * s^-2");
  // Other single units of energy belong to the basic list, so none of these options may be one.
  for (const auto& o : joule->list) EXPECT_FALSE(ng::UnitIsNamed(o.unit).second) << o.title;

  // A unit already in base form whose dimension offers nothing else.
  EXPECT_FALSE(ui::getSplitMergeConvOpts(ng::unit1("m", 1)).has_value());
  // A kilometre: its base form, with factor 1 below the kilometre's.
  const auto km = ui::getSplitMergeConvOpts(ng::unit1("km", 1));
  ASSERT_TRUE(km.has_value());
  // The metre is the whole base form of a kilometre, so splitting gives just that. Its factor 1 is
  // below 1000, which puts the anchor at 0.
  EXPECT_EQ(titles(*km), (std::vector<std::string>{"m"}));
  EXPECT_EQ(km->anchor, 0u);
}

// The builder takes the current factor and the options with theirs, and returns nothing for an
// empty list. For the factor 1 among 2, 1 and 0.5, the equal option is passed over and the anchor
// is 2.
TEST(UnitConversion, SharedBuilderAnchorsByFactor) {
  const df::Real two = df::Number(2), half = df::MustLoad("0.5");
  EXPECT_FALSE(ui::convOpts2(two, {}).has_value());
  const auto opts = ui::convOpts2(df::One(), {{"a", ng::EmptyUnit(), two},
                                              {"b", ng::EmptyUnit(), df::One()},
                                              {"c", ng::EmptyUnit(), half}});
  ASSERT_TRUE(opts.has_value());
  EXPECT_EQ(opts->anchor, 2u) << "the first factor strictly below";
  // Nothing lies below 0.5 here, so the anchor is the list's size, 1.
  EXPECT_EQ(ui::convOpts2(half, {{"a", ng::EmptyUnit(), two}})->anchor, 1u);
}

}  // namespace
