/*
 * Checks the small helpers the translation is built on: reading and writing integers, recognizing
 * infinity, recording failures, and handling bounds, variables and blanks. The first tests need no
 * context. Those on the fixture call the helpers without a surrounding compile, so they step a
 * node onto the path of ctx themselves and take it off at the end.
 */
#include "ui/compile/compile_tools.h"

#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "support/expect_panic.h"

namespace ui::testing {
namespace {

TEST(CompileNumber, ReadsDigitTextsUpTo32Bits) {
  struct row {
    const char* digits;
    std::int32_t value;
    bool ok;
  };
  // A failure also returns 0, so the flag must be read to tell it from a real zero; an empty text
  // counts as zero. 4294967296 is 2^32, which would wrap to 0 in 32 bits and must still be
  // refused.
  const row rows[] = {
      {"", 0, true},
      {"0", 0, true},
      {"000", 0, true},
      {"7", 7, true},
      {"2147483647", 2147483647, true},
      {"2147483648", 0, false},
      {"4294967296", 0, false},
      {"9999999999", 0, false},
      {"12345678901", 0, false},
      // The zeros go before the length is counted.
      {"00000000002147483647", 2147483647, true},
      {"00000000002147483648", 0, false},
  };
  for (const row& r : rows) {
    EXPECT_EQ(compileNumber(r.digits), std::make_pair(r.value, r.ok)) << r.digits;
  }
  // Characters other than digits are the caller's mistake and stop the program instead of
  // returning false.
  EXPECT_PANIC(compileNumber("12a"), "");
}

TEST(DecompileNumber, NegativeValuesAreNegations) {
  EXPECT_EQ(exprS(decompileNumber(-5)), "(- 5)");
  EXPECT_EQ(exprS(decompileNumber(0)), "0");
  EXPECT_EQ(exprS(decompileNumber(2147483647)), "2147483647");
  // The magnitude 2147483648 does not fit a signed 32-bit integer, so negating the value in its
  // own type would overflow. The shown text is also beyond what compileNumber accepts.
  EXPECT_EQ(exprS(decompileNumber(INT32_MIN)), "(- 2147483648)");
}

TEST(MatchInfinity, OnlyInfinityAndItsNegation) {
  EXPECT_EQ(matchInfinity(Parse("'inf")), 1);
  EXPECT_EQ(matchInfinity(Parse("(- 'inf)")), -1);
  // A single minus sign is looked through; a double one is not simplified back to infinity.
  EXPECT_EQ(matchInfinity(Parse("(- (- 'inf))")), 0);
  EXPECT_EQ(matchInfinity(Parse("x")), 0);
  EXPECT_EQ(exprS(infinity(-1)), "(- 'inf)");
  EXPECT_EQ(exprS(infinity(1)), "'inf");
}

TEST(CompileErrorRecord, KeepsTheFirstFailureExceptForBlanks) {
  const ExprP a = Parse("a");
  const ExprP b = Parse("b");
  compileError e;
  e.throw1(compileErrorType::IntegerTooLarge, a);
  e.throw1(compileErrorType::InvalidName, b);
  e.throwRangeError(ng::RangeError{ng::RangeErrorType::DivisionByZero, {}}, b);
  EXPECT_EQ(e.type, compileErrorType::IntegerTooLarge);
  ASSERT_EQ(e.expr.size(), 1u);
  EXPECT_EQ(e.expr[0], a);
  // The refused range error must leave its detail unset as well, or the record would describe two
  // failures at once.
  EXPECT_FALSE(e.rangeError.Failed());

  // Blanks replace a failure already recorded, and its expressions go with it. The next call shows
  // that one blank failure replaces another too.
  e.throwBlankExtraVarError(false);
  EXPECT_EQ(e.type, compileErrorType::SomeExtraVarsBlank);
  EXPECT_TRUE(e.expr.empty());
  e.throwBlankError(b);
  EXPECT_EQ(e.type, compileErrorType::Blank);
  EXPECT_EQ(e.expr, std::vector<ExprP>{b});

  compileError q;
  quantityCompileError detail;
  detail.throw1(quantityCompileErrorType::UnknownUnit, "furlong");
  // The quantity record follows the same rule of the first failure, so the unit name stays furlong
  // and is carried over into the outer record.
  detail.throw_(quantityCompileErrorType::ZeroDenominator);
  EXPECT_EQ(detail.type, quantityCompileErrorType::UnknownUnit);
  q.throwQuantityError(detail, a);
  EXPECT_EQ(q.type, compileErrorType::Quantity);
  EXPECT_EQ(q.quantityError.unitKey, "furlong");
}

class CompileToolsTest : public CompileTest {};

TEST_F(CompileToolsTest, BoundsAtTheirOwnInfinityAreAbsent) {
  // ctx.current panics on an empty path, so a node is put on it before the helpers are called
  // directly. Each stepIn needs its stepOut.
  ctx.stepIn(Parse("x"));
  // The first argument is the side: -1 for the lower bound and 1 for the upper. A false second
  // member means there is no bound on that side.
  EXPECT_FALSE(compileBound(-1, Parse("(- 'inf)"), ctx).second);
  EXPECT_FALSE(compileBound(1, Parse("'inf"), ctx).second);
  EXPECT_FALSE(err.failed());
  // ∞ on the wrong side is translated, and its translation fails.
  EXPECT_TRUE(compileBound(1, Parse("(- 'inf)"), ctx).second);
  EXPECT_EQ(err.type, compileErrorType::MisplacedInfinity);
  ctx.stepOut();
}

TEST_F(CompileToolsTest, BuiltInSymbolsAreNoVariables) {
  ctx.stepIn(Parse("x"));
  for (const char* text : {"pi", "i", "2", "(+ x y)"}) {
    err = compileError{};
    const ExprP e = Parse(text);
    // The zero returned on failure is a placeholder, so callers must look at err before using the
    // result.
    EXPECT_EQ(compileVar(e, ctx), ng::Expr::Integer(0)) << text;
    EXPECT_EQ(err.type, compileErrorType::NotVariable) << text;
    // The vectors hold pointers, so this requires the very node passed in and not an equal copy.
    EXPECT_EQ(err.expr, std::vector<ExprP>{e});
    err = compileError{};
    EXPECT_EQ(compileFixedVar(e, ctx), 0) << text;
    EXPECT_EQ(err.type, compileErrorType::NotPlainVariable) << text;
  }
  err = compileError{};
  EXPECT_EQ(Show(compileVar(Parse("(# x 1 :)"), ctx)), "x_1");
  EXPECT_EQ(Show(compileVar(Parse("(# x n :)"), ctx)), "(SymN1 x n)");
  EXPECT_FALSE(err.failed());
  ctx.stepOut();
}

TEST_F(CompileToolsTest, TheCurrentNodeOfAnEmptyPathIsAProgrammingError) {
  EXPECT_PANIC(ctx.current(), "index out of range");
  ctx.stepIn(Parse("x"));
  // A node is on the path here, so this panic is about the argument and not about an empty path.
  EXPECT_PANIC(ctx.readDimension1(ng::Expr::Integer(5)), "invalid argument");
  ctx.stepOut();
}

TEST_F(CompileToolsTest, NoRangeErrorMeansTheDimensionIsChecked) {
  // Division by zero fails the range; the dimension is then not inferred
  // and keeps what the last check left.
  ctx.state.dimension = ng::Dimension();
  ctx.stepIn(Parse("(/ len 0)"));
  ctx.checkRangeDimension(X("(Div len 0)"));
  ctx.stepOut();
  EXPECT_EQ(err.type, compileErrorType::Range);
  EXPECT_EQ(err.rangeError.Type, ng::RangeErrorType::DivisionByZero);
  EXPECT_EQ(ctx.state.dimension, ng::Dimension());
}

TEST_F(CompileToolsTest, FindBlankIsPreOrder) {
  const ExprP e = Parse("(+ (* x ?) ?)");
  // The blank inside the product comes before the outer one when parents and earlier children are
  // visited first. The pointers are compared, because both blanks look the same.
  EXPECT_EQ(findBlank(e), e->children[0]->children[1]);
  EXPECT_EQ(findBlank(Parse("(+ x y)")), nullptr);
  EXPECT_EQ(fromListOr1(Parse("(& a b c)")).size(), 3u);
  EXPECT_EQ(fromListOr1(Parse("a")).size(), 1u);
}

}  // namespace
}  // namespace ui::testing
