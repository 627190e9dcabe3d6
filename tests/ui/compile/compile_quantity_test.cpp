#include "ui/compile/compile_quantity.h"

#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "df/text.h"
#include "support/expect_panic.h"

namespace ui::testing {
namespace {

// The parts of a unit as one text: "m,1,1 s,-2,1", "" when dimensionless.
std::string unitText(const ng::Unit& u) {
  std::string s;
  for (const unitPartQ& p : decompileUnit(u)) {
    if (!s.empty()) s += ' ';
    s += p.name + "," + p.numerator + "," + p.denominator;
  }
  return s;
}

TEST(CompileQuantity, ValuesAndUnits) {
  struct row {
    const char* text;
    const char* value;  // the exact decimal
    const char* unit;
    quantityCompileErrorType failure;
    const char* unitKey;
  };
  using Q = quantityCompileErrorType;
  // Exponents come out in lowest terms with the sign on the numerator: 2/4 gives m,1,2 and -4/6
  // gives s,-2,3. An exponent of zero drops the unit. Repeated units are added first, so 1/2 + 1/3
  // gives 5/6, and 2147483647 + 1 leaves the 32-bit range and fails. With two bad parts, furlong
  // before a zero denominator, the earlier one is reported.
  const row rows[] = {
      {"$1.5", "1.5", "", Q::None, ""},
      {"$2$m,1,1$s,-2,1", "2", "m,1,1 s,-2,1", Q::None, ""},
      {"$6.02e23$mol,-1,1", "6.02e23", "mol,-1,1", Q::None, ""},
      {"$3$km,1,1$ms,-1,1", "3", "km,1,1 ms,-1,1", Q::None, ""},
      {"$1$m,0,1", "1", "", Q::None, ""},
      {"$1$m,2,4", "1", "m,1,2", Q::None, ""},
      {"$1$s,-4,6", "1", "s,-2,3", Q::None, ""},
      {"$1$m,1,0", "0", "", Q::ZeroDenominator, ""},
      {"$1$m,12345678901,1", "0", "", Q::ExponentOutOfBounds, ""},
      {"$1$m,1,12345678901", "0", "", Q::ExponentOutOfBounds, ""},
      {"$1$furlong,1,1$m,1,0", "0", "", Q::UnknownUnit, "furlong"},
      // 35 significant digits do not fit decimal128 exactly.
      {"$1.2345678901234567890123456789012345", "0", "", Q::ValueNotRepresentable, ""},
      {"$1e99999$m,1,1", "0", "m,1,1", Q::ValueNotRepresentable, ""},
      // A unit named twice gets the sum of its exponents: «9.8 m/s/s» and
      // «2.0 m m».
      {"$9.8$m,1,1$s,-1,1$s,-1,1", "9.8", "m,1,1 s,-2,1", Q::None, ""},
      {"$2.0$m,1,1$m,1,1", "2.0", "m,2,1", Q::None, ""},
      {"$1$m,1,1$m,2,1", "1", "m,3,1", Q::None, ""},
      {"$1$m,1,2$m,1,3", "1", "m,5,6", Q::None, ""},
      {"$5$m,1,1$s,1,1$m,-1,1", "5", "s,1,1", Q::None, ""},
      {"$1$m,2147483647,1$m,1,1", "0", "", Q::ExponentOutOfBounds, ""},
  };
  for (const row& r : rows) {
    // Each row gets a fresh record, because a record that already holds a failure ignores later
    // ones.
    quantityCompileError e;
    const ng::Quantity q = compileQuantity(r.text, e);
    EXPECT_EQ(e.type, r.failure) << r.text;
    EXPECT_EQ(e.unitKey, r.unitKey) << r.text;
    // A failed unit leaves the value read; a failed value is zero.
    const df::Real value = r.failure == Q::ValueNotRepresentable ? df::Zero : df::MustLoad(r.value);
    // Rows whose unit fails skip this comparison, so the "0" in their value column is not tested.
    if (r.failure == Q::None || r.failure == Q::ValueNotRepresentable) {
      EXPECT_TRUE(df::ExactlyEqual(q.Value.X, value)) << r.text;
    }
    // A quantity text is real: the imaginary part is exactly zero in failing rows too.
    EXPECT_TRUE(q.Value.Y.ExactlyZero()) << r.text;
    // A value that does not fit still leaves its unit in place: 1e99999 with m,1,1 fails, yet the
    // unit is m,1,1. A failing unit leaves no parts at all.
    EXPECT_EQ(unitText(q.Unit), r.unit) << r.text;
  }
}

TEST(DecompileUnit, DisplayOrder) {
  quantityCompileError e;
  const ng::UnitMap u = compileUnit(
      {{"s", "-2", "1"}, {"kg", "1", "1"}, {"deg", "1", "1"}, {"m", "1", "2"}, {"A", "-1", "3"}},
      e);
  ASSERT_FALSE(e.failed());
  // The exponents come back as 1, 1, 1/2, -1/3, -2, although the parts were given in another
  // order. Of the two units with exponent 1, deg precedes kg even though kg was given first.
  EXPECT_EQ(unitText(u), "deg,1,1 kg,1,1 m,1,2 A,-1,3 s,-2,1");
  // An absent unit is not the same as a dimensionless one: the latter has no parts, while the
  // former is a programming error.
  EXPECT_PANIC(decompileUnit(std::nullopt), "invalid argument");
}

class QuantityNodeTest : public CompileTest {};

TEST_F(QuantityNodeTest, EachQuantityIsASymbolOfTheScope) {
  EXPECT_EQ(Compile("(+ $1.5 $1.5)").code, 0);
  // Equal texts are not merged: the two $1.5 add two entries to the list.
  EXPECT_EQ(scope->qtyList().size(), 2u);
  EXPECT_EQ(Compile("$2$m,1,1$s,-2,1"), ok("(Qty 2.0 s^-2 m)"));
  EXPECT_EQ(ctx.state.dimension, ng::dim2(ng::kBaseLength, 1, ng::kBaseTime, -2));
  err = compileError{};
  // The expression at fault is the quantity itself and not the product around it; the reason and
  // the unit's name are in err.quantityError.
  EXPECT_EQ(Compile("(* x $1$parsec,1,1)"), fails(7, {"$1$parsec,1,1"}));
  EXPECT_EQ(err.quantityError.type, quantityCompileErrorType::UnknownUnit);
  EXPECT_EQ(err.quantityError.unitKey, "parsec");
  err = compileError{};
  // Both quantities are valid alone, so the failure is one of dimensions, with code 9, and belongs
  // to the sum.
  EXPECT_EQ(Compile("(+ $1$m,1,1 $1$s,1,1)"), fails(9, {"(+ $1$m,1,1 $1$s,1,1)"}));
}

df::Complex complex(const char* re, const char* im) {
  // The parts are read from decimal texts, so no value passes through a binary double on its way
  // into a row.
  return df::Complex{df::MustLoad(re), df::MustLoad(im)};
}

TEST(DecompileNumeric, OneValue) {
  CompilerConfig config;
  config.ImagUnit = "i";
  const std::vector<unitPartQ> none;
  const std::vector<unitPartQ> metre{{"m", "1", "1"}};
  struct row {
    df::Complex value;
    const std::vector<unitPartQ>* parts;
    const char* tree;
  };
  const df::Real inf = df::Div(df::One(), df::Zero, nullptr);
  // A minus sign becomes a negation around the quantity, and a unit is repeated on both parts of a
  // complex value. Zero keeps its unit, and negative zero shows as $0.0. Both real infinities give
  // the same tree, without a sign, and an infinite imaginary part gives C in place of R. Among
  // these rows 1234.5 and 0.001 are written plainly, while 12345 and 0.0001 switch to an exponent.
  const row rows[] = {
      {complex("-2.5", "0"), &none, "(- $2.5)"},
      {complex("0", "4"), &none, "(* $4.0 i)"},
      {complex("1", "-2"), &none, "(+ $1.0 (* (- $2.0) i))"},
      {complex("0", "0"), &metre, "$0.0$m,1,1"},
      {complex("-0", "-0"), &none, "$0.0"},
      {complex("3", "4"), &metre, "(+ $3.0$m,1,1 (* $4.0$m,1,1 i))"},
      {df::Complex{inf, df::Zero}, &none, "(# 'inf R :)"},
      {df::Complex{df::Negate(inf), df::Zero}, &none, "(# 'inf R :)"},
      {df::Complex{df::One(), inf}, &none, "(# 'inf C :)"},
      {complex("12345", "0"), &none, "$1.2345e4"},
      {complex("0.0001", "0"), &none, "$1.0e-4"},
      {complex("1234.5", "0"), &none, "$1234.5"},
      {complex("1500", "0"), &none, "$1500.0"},
      {complex("0.001", "0"), &none, "$0.001"},
  };
  for (const row& r : rows) {
    EXPECT_EQ(exprS(decompileNumericComponent(r.value, *r.parts, config)), r.tree) << r.tree;
  }
  config.ImagUnit = "j";
  // An imaginary part of one keeps its factor, so the tree is a product and not the bare letter.
  EXPECT_EQ(exprS(decompileNumericComponent(complex("0", "1"), none, config)), "(* $1.0 j)");
  EXPECT_PANIC(decompileNumericComponent(df::NaN_C, none, config), "invalid argument");
}

TEST(DecompileNumeric, VectorsAndResults) {
  CompilerConfig config;
  config.ImagUnit = "i";
  quantityCompileError e;
  const ng::Unit unit = compileUnit({{"m", "1", "1"}}, e);
  const ng::ComplexList values{complex("1", "0"), complex("-2", "0"), complex("0", "0"),
                               complex("0", "1")};
  EXPECT_EQ(exprS(decompileNumericVector(2, values, unit, config)),
            "(matrix.2x2 $1.0$m,1,1 (- $2.0$m,1,1) $0.0$m,1,1 (* $1.0$m,1,1 i))");
  // With 0 as the first argument no matrix is built: the first value is shown alone, although the
  // list holds four.
  EXPECT_EQ(exprS(decompileNumericVector(0, values, unit, config)), "$1.0$m,1,1");
  EXPECT_EQ(exprS(decompileQuantity(complex("2", "0"), unit, config)), "$2.0$m,1,1");

  ng::Numeric good = ng::Numeric::Scalar(unit, ng::ComplexList{complex("7", "0")});
  ASSERT_TRUE(decompileNumeric(good, config).has_value());
  EXPECT_EQ(exprS(decompileNumericGood(good, config)), "$7.0$m,1,1");
  ng::Numeric bad = good;
  bad.Exception.UnitInvalid = true;
  EXPECT_FALSE(decompileNumeric(bad, config).has_value());
  EXPECT_PANIC(decompileNumericGood(bad, config), "invalid argument");
}

}  // namespace
}  // namespace ui::testing
