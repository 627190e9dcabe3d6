// The worksheet's display options on answers: a numeric result converted
// into the line's unit (its digits checked against exact decimal arithmetic:
// 1000/3600 to 34 digits, ties away from zero), rounded, or left alone where
// the conversion cannot apply.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "df/text.h"
#include "ng/units/unit.h"
#include "ui/compile/compile_quantity.h"
#include "ui/compile/compiler_config.h"
#include "ui/expr/expr_text.h"
#include "ui/response/resp_transform.h"

namespace ui {
namespace {

df::Complex real(const char* text) {
  return df::Complex{df::MustLoad(text), df::MustLoad("0")};
}

class RespTransformTest : public ::testing::Test {
 protected:
  RespTransformTest() { cfg.ImagUnit = "i"; }

  // A plain line's answer with a numeric part, as the pass makes it.
  ElementResponseP answer(ng::Numeric n) {
    ElementResponse r;
    r.Status = ResponseStatus::Result;
    r.Expr = exact;
    r.ExprN = decompileNumeric(n, cfg);
    r.Data = std::move(n);
    return std::make_shared<const ElementResponse>(std::move(r));
  }
  ElementResponseP kmPerHour(const char* value = "1.0") {
    return answer(ng::Numeric::Scalar(ng::unit2("km", 1, "h", -1), {real(value)}));
  }

  CompilerConfig cfg;
  const ExprP exact = Expr0(ExprType::Symbol, "v");
  const ng::UnitMap metresPerSecond = ng::unit2("m", 1, "s", -1);
};

TEST_F(RespTransformTest, ConvertedIntoTheLinesUnitThenRounded) {
  const ElementResponseP r = kmPerHour();
  const ElementResponseP c = unitConverted(r, metresPerSecond, cfg);
  ASSERT_NE(c, r);
  EXPECT_TRUE(df::ExactlyEqual(c->Data->Value[0].X, df::MustLoad("0.2777777777777777777777777777777778")))
      << c->Data->Value[0].X.String();
  EXPECT_EQ(exprS(*c->ExprN), exprS(decompileNumericGood(*c->Data, cfg)));
  EXPECT_NE(exprS(*c->ExprN).find("0.2777777777777777777777777777777778"), std::string::npos)
      << exprS(*c->ExprN);
  // Every other field is shared.
  EXPECT_EQ(c->Expr, r->Expr);
  EXPECT_EQ(c->Status, r->Status);
  EXPECT_EQ(c->Info, nullptr);
  // The answer itself is untouched.
  EXPECT_NE(exprS(*r->ExprN).find("km"), std::string::npos) << exprS(*r->ExprN);

  const ElementResponseP eight = rounded(c, 8);
  EXPECT_NE(exprS(*eight->ExprN).find("0.27777778"), std::string::npos) << exprS(*eight->ExprN);
  EXPECT_EQ(exprS(*eight->ExprN).find("0.277777778"), std::string::npos);
  EXPECT_TRUE(df::ExactlyEqual(eight->Data->Value[0].X, c->Data->Value[0].X));
}

TEST_F(RespTransformTest, LeftAloneWhereTheConversionCannotApply) {
  // Another dimension: unchanged, no information.
  const ElementResponseP r = kmPerHour();
  EXPECT_EQ(unitConverted(r, ng::unit1("s", 1), cfg), r);

  // A factor beyond the decimal range: the information node, the value kept.
  const ElementResponseP big = unitConverted(
      answer(ng::Numeric::Scalar(ng::EmptyUnit(), {real("2.0")})), ng::unit2("km", 3000, "m", -3000),
      cfg);
  ASSERT_NE(big->Info, nullptr);
  EXPECT_EQ(big->Info->type, nodeType::NativeText);
  EXPECT_EQ(big->Info->content, "単位変換が実行できません");
  EXPECT_NE(exprS(*big->ExprN).find("2.0"), std::string::npos);

  // A value with an exception flag, one holding NaN, no numeric part.
  ng::Numeric flagged = ng::Numeric::Scalar(ng::unit1("km", 1), {real("1.0")});
  flagged.Exception.IntegrationFailed = true;
  const ElementResponseP f = answer(flagged);
  EXPECT_EQ(unitConverted(f, ng::unit1("m", 1), cfg), f);
  ElementResponse nan = *kmPerHour();
  nan.Data = ng::Numeric::Scalar(ng::unit2("km", 1, "h", -1), {df::NaN_C});
  nan.ExprN = ExprP();
  const auto n = std::make_shared<const ElementResponse>(nan);
  EXPECT_EQ(unitConverted(n, metresPerSecond, cfg), n);
  ElementResponse plain;
  plain.Status = ResponseStatus::Result;
  plain.Expr = exact;
  const auto p = std::make_shared<const ElementResponse>(plain);
  EXPECT_EQ(unitConverted(p, metresPerSecond, cfg), p);
  EXPECT_EQ(rounded(p, 8), p);
  EXPECT_EQ(rounded(n, 8), n);
}

TEST_F(RespTransformTest, OnlyWorksheetLinesWithAUnitAreConverted) {
  const ExprP line = Expr0(ExprType::Symbol, "speed");
  const ExprP other = Expr0(ExprType::Symbol, "other");
  DataMap data = EmptyDataMap();
  setUnit(line, metresPerSecond, data);
  const auto lineElement = std::make_shared<const Element>(Element{line, MiscEval::Plain, {}, {}});
  const auto otherElement = std::make_shared<const Element>(Element{other, MiscEval::Plain, {}, {}});

  Style style;
  const respTransformFn keep = initRespTransform(data, cfg, style);
  const ElementResponseP r = kmPerHour("1.23456789");
  EXPECT_EQ(keep(r, otherElement), r);
  EXPECT_EQ(keep(r, nullptr), r);
  // 1.23456789 km/h = 0.342935525 m/s: converted, then rounded.
  EXPECT_NE(exprS(*keep(r, lineElement)->ExprN).find("0.342935525"), std::string::npos);
  style.NumDigits = 3;
  const respTransformFn round3 = initRespTransform(data, cfg, style);
  EXPECT_NE(exprS(*round3(r, lineElement)->ExprN).find("0.343"), std::string::npos)
      << exprS(*round3(r, lineElement)->ExprN);
  EXPECT_NE(exprS(*round3(r, otherElement)->ExprN).find("1.23"), std::string::npos)
      << exprS(*round3(r, otherElement)->ExprN);
}

}  // namespace
}  // namespace ui
