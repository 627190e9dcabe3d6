/*
 * Checks what a dimension turns into, namely an expression, typeset nodes and spoken text, and how
 * a unit is reduced to a dimension. The tests are largely tables that pair a dimension with its
 * printed result, so a change in notation shows as a text difference. The reduction returns a
 * pair, and its flag must be read before the dimension is used.
 */
#include "ui/document/var_dim.h"

#include <gtest/gtest.h>

#include "ui/expr/expr_text.h"
#include "ui/typeset/node_print.h"

namespace {

using ng::Dimension;

TEST(VarDim, DimensionExprWritesBaseSymbolsWithTheirExponents) {
  // An exponent of 1 gives the bare symbol; others go into the third slot of "#", with ":" for the
  // absent second one. Luminous flux has v in that second slot already, so it stays a "#" even at
  // exponent 1. A negative exponent is written as the negation of a positive number.
  const struct {
    Dimension d;
    const char* text;
  } rows[] = {
      {Dimension(), "1"},
      {ng::dim1(ng::kBaseLength, 1), "l"},
      {ng::dim1(ng::kBaseLength, 2), "(# l : 2)"},
      {Dimension().WithNewPower(ng::kBaseLength, ng::ReduceF(-1, 2)), "(# l : (- (/ 1 2)))"},
      {ng::dim1(ng::kBaseLuminousFlux, 1), "(# Phi v :)"},
      {ng::dim1(ng::kBaseLuminousFlux, -3), "(# Phi v (- 3))"},
      // Velocity: base order, whatever order the parts were given in.
      {ng::dim2(ng::kBaseTime, -1, ng::kBaseLength, 1), "(* l (# t : (- 1)))"},
      {ng::dim4(ng::kBaseMass, 1, ng::kBaseLength, 2, ng::kBaseTime, -2, ng::kBaseCurrent, 1),
       "(* (# l : 2) m (# t : (- 2)) I)"},
      {ng::dim2(ng::kBaseTemperature, 1, ng::kBaseAmount, 1), "(* T n)"},
  };
  for (const auto& row : rows) EXPECT_EQ(ui::exprS(ui::dimensionExpr(row.d)), row.text);
}

TEST(VarDim, DimensionExprOfExtremeExponents) {
  // The numerator's magnitude, 2147483648, is one more than a signed 32-bit integer holds, so it
  // must be negated in a wider type. It shares no factor with 2147483647, so reducing the fraction
  // changes nothing.
  const Dimension d = Dimension().WithNewPower(ng::kBaseMass, ng::ReduceF(INT32_MIN, INT32_MAX));
  EXPECT_EQ(ui::exprS(ui::dimensionExpr(d)), "(# m : (- (/ 2147483648 2147483647)))");
}

}  // namespace

namespace {

TEST(VarDim, DimensionOfAUnitFailsOnlyWhenTheReductionOverflows) {
  const ng::UnitMap accel = ng::unit2("m", 1, "s", -2);
  auto [d, ok] = ui::dimension(accel);
  EXPECT_TRUE(ok);
  EXPECT_EQ(d, ng::dim2(ng::kBaseLength, 1, ng::kBaseTime, -2));

  // Dimensionless with a true flag is a proper result; only the flag tells it from a failure.
  EXPECT_EQ(ui::dimension(ng::EmptyUnit()), std::make_pair(Dimension(), true));

  // Metres and kilometres to the largest exponent: the length exponent
  // overflows.
  const ng::UnitEntry entries[] = {{ng::LookupNamedUnit("m"), ng::IntF(INT32_MAX)},
                                   {ng::LookupNamedUnit("km"), ng::IntF(INT32_MAX)}};
  // Both entries reduce to length, and 2147483647 + 2147483647 = 4294967294 does not fit. Only the
  // flag is checked, as the dimension means nothing here.
  EXPECT_FALSE(ui::dimension(ng::unitFromEntries(entries)).second);
}

}  // namespace

namespace {

using ng::Dimension;

TEST(VarDim, DimensionTextsAndNodes) {
  // For a dimension with a name, the short node is the name alone, the full node puts the formula
  // before the name, and the speech says the name first. Without a name the short and the full
  // node are the same.
  const struct {
    Dimension d;
    const char* shortNode;  // dimensionShortN
    const char* node;       // dimensionN
    const char* spoken;     // dimensionAltText
  } rows[] = {
      {ng::dim1(ng::kBaseLength, 1), "\"［長さ］\"", "row8['l'i \"［長さ］\"]", "[長さ]l"},
      {Dimension(), "\"［無次元量］\"", "row8['1' \"［無次元量］\"]", "[無次元量]1"},
      {ng::dim1(ng::kBaseLuminousFlux, 1), "\"［光束］\"",
       "row8[scr3['Φ'i 'v'i^Phi _] \"［光束］\"]", "[光束](Φ[下付きv])"},
      {ng::dim2(ng::kBaseLength, 1, ng::kBaseTime, -1), "\"［速度］\"",
       "row8[row4.5['l'i scr3['t'i _ row7.5['−' '1']]] \"［速度］\"]",
       "[速度](lかける(tのマイナス1じょう))"},
      // Outside the table: the formula alone.
      {Dimension().WithNewPower(ng::kBaseLength, ng::ReduceF(-1, 2)),
       "scr3['l'i _ row7.5['−' frac4.5['1' - '2']]]", "scr3['l'i _ row7.5['−' frac4.5['1' - '2']]]",
       "(lのマイナス(2分の1)じょう)"},
      {ng::dim2(ng::kBaseTemperature, 1, ng::kBaseAmount, 1), "row4.5['T'i 'n'i]",
       "row4.5['T'i 'n'i]", "(Tかけるn)"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(node_print::print(ui::dimensionShortN(row.d)), row.shortNode) << row.spoken;
    EXPECT_EQ(node_print::print(ui::dimensionN(row.d)), row.node) << row.spoken;
    EXPECT_EQ(ui::dimensionAltText(row.d), row.spoken);
  }
}

}  // namespace
