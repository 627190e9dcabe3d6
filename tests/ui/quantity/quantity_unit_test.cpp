/*
 * Checks which quantity expressions count as a bare unit and which carry a unit name that is not
 * defined. Each text is parsed first, since the functions take expressions and accept null as
 * well.
 */
#include "ui/quantity/quantity_unit.h"

#include <gtest/gtest.h>

#include "support/expect_panic.h"
#include "ui/expr/expr_text.h"
#include "ui/expr/parsed_expr.h"

namespace {

using uitest::parse;

TEST(UnitOnlyQuantity, OnlyTheNumberOneDotZeroStandsForAUnit) {
  const auto [parts, ok] = ui::decodeUnitFromQtyExpr2(parse("$1.0$m,1,1$s,-2,1"));
  ASSERT_TRUE(ok);
  EXPECT_EQ(parts, (std::vector<ui::unitPartQ>{{"m", "1", "1"}, {"s", "-2", "1"}}));
  EXPECT_TRUE(ui::decodeUnitFromQtyExpr2(parse("$1.0")).second) << "the dimensionless unit";
  // "$1" and "$1.00" equal one in value and are still refused, so the literal's text decides and
  // not its number.
  for (const char* text : {"$1$m,1,1", "$1.00$m,1,1", "$2.0$m,1,1", "m", "(* $1.0$m,1,1 2)"}) {
    EXPECT_FALSE(ui::decodeUnitFromQtyExpr2(parse(text)).second) << text;
  }
  EXPECT_FALSE(ui::decodeUnitFromQtyExpr2(nullptr).second);
  EXPECT_EQ(ui::decodeUnitFromQtyExpr(parse("$1.0$km,1,1")).front().name, "km");
  EXPECT_PANIC(ui::decodeUnitFromQtyExpr(parse("$1$km,1,1")), "invalid argument");
}

TEST(UnitOnlyQuantity, BadKeyIsAUnitPartWithoutNamedUnit) {
  EXPECT_FALSE(ui::hasBadKey(parse("$2.5$km,1,1$microAS,-1,2")));
  EXPECT_TRUE(ui::hasBadKey(parse("$2.5$km,1,1$parsec,1,1")));
  EXPECT_FALSE(ui::hasBadKey(parse("$2.5")));
  // A plain symbol is no quantity, so its name is not looked up as a unit.
  EXPECT_FALSE(ui::hasBadKey(parse("parsec")));
  EXPECT_FALSE(ui::hasBadKey(nullptr));
}

}  // namespace
