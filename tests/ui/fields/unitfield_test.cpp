/*
 * Checks that units and dimensions survive being stored as Quantity expressions. Storing writes
 * the value 1.0 followed by one name, numerator and denominator for each unit, and loading reads
 * that form back. A dimension uses the same form, with a unit standing for each base. Loading has
 * no error result: what it cannot read becomes the empty unit or the dimensionless value.
 */
#include "ui/document/unitfield.h"

#include <gtest/gtest.h>

#include "ng/units/known_dimension.h"
#include "ui/document/var_dim.h"
#include "ui/expr/expr_text.h"

namespace {

// Drops the parser's error and passes on its value, so a bad text here would show up only in the
// loader's result.
ui::ExprP unitExpr(const char* text) {
  return ui::ParseExpr(text).value;
}

TEST(StoredUnit, StoreWritesTheUnitOnlyQuantityInDisplayOrder) {
  const struct {
    ng::UnitMap unit;
    const char* stored;
  } rows[] = {
      {ng::EmptyUnit(), "$1.0"},
      {ng::unit1("km", 1), "$1.0$km,1,1"},
      {ng::unit2("s", -2, "m", 1), "$1.0$m,1,1$s,-2,1"},
      {ng::unit2f("m", 1, 2, "percent", 1), "$1.0$percent,1,1$m,1,2"},
  };
  for (const auto& row : rows) {
    const ui::ExprP e = ui::StoreUnit(row.unit);
    EXPECT_EQ(e->type, ui::ExprType::Quantity);
    // The order is not that of the arguments: s is given before m, yet m is stored first.
    EXPECT_EQ(ui::exprS(e), row.stored);
    EXPECT_TRUE(ng::UnitIdentical(ui::LoadUnit(e), row.unit)) << row.stored;
  }
}

TEST(StoredUnit, LoadGivesTheEmptyUnitForAnythingUnreadable) {
  EXPECT_TRUE(
      ng::UnitIdentical(ui::LoadUnit(unitExpr("$1.0$m,1,1$s,-1,1")), ng::unit2("m", 1, "s", -1)));
  // The value must be the text 1.0 exactly, so 1 and 1.00 fail too. The others have an unknown
  // name, a zero denominator, an exponent beyond 32 bits, or a root that is not a quantity.
  for (const char* text :
       {"$2.0$m,1,1", "$1$m,1,1", "$1.00$m,1,1", "$1.0$furlong,1,1", "$1.0$m,1,0",
        "$1.0$m,99999999999,1", "x", "(+ $1.0$m,1,1 1)", ":"}) {
    const ng::UnitMap u = ui::LoadUnit(unitExpr(text));
    EXPECT_TRUE(ng::UnitIdentical(u, ng::EmptyUnit())) << text;
  }
  EXPECT_TRUE(ng::UnitIdentical(ui::LoadUnit(nullptr), ng::EmptyUnit()));
}

TEST(StoredDimension, EveryKnownDimensionRoundTrips) {
  std::vector<ng::Dimension> dims{ng::Dimension(),
                                  ng::Dimension().WithNewPower(ng::kBaseLength, ng::ReduceF(-1, 2))};
  for (const auto& [description, d] : ng::KnownDimensions()) dims.push_back(d);
  // Two dimensions stand in the list before the table is added, so a short table cannot go
  // unnoticed.
  ASSERT_EQ(dims.size(), 2u + ng::kKnownDimensionCount);
  for (const ng::Dimension& d : dims) {
    const ui::ExprP stored = ui::StoreDimension(d);
    // Goes through printed text as well, so the parser and the printer are part of the round trip.
    EXPECT_EQ(ui::LoadDimension(ui::ParseExpr(ui::exprS(stored)).value), d) << ui::exprS(stored);
  }
  EXPECT_EQ(ui::exprS(ui::StoreDimension(ng::dim2(ng::kBaseLength, 1, ng::kBaseTime, -1))),
            "$1.0$m,1,1$s,-1,1");
}

TEST(StoredDimension, UnreadableOrOverflowingIsDimensionless) {
  EXPECT_EQ(ui::LoadDimension(nullptr), ng::Dimension());
  EXPECT_EQ(ui::LoadDimension(unitExpr("$1.0$parsec,1,1")), ng::Dimension());
  // The length exponents of m and km add up beyond 32 bits.
  EXPECT_EQ(ui::LoadDimension(unitExpr("$1.0$m,2147483647,1$km,2147483647,1")), ng::Dimension());
}

}  // namespace
