/*
 * Exercises the entry points that compile a whole line and the list of extra variables. A line is
 * either an expression or, where allowed, a definition whose left side must be a variable; the
 * tests look at the symbol code, ranges and dimensions returned for each side as well as at the
 * failure. Many inputs hold two faults at once, so that the one reported reveals the order of the
 * checks. The error record belongs to the fixture and outlives a call, so tests either clear it
 * first or deliberately leave a failure in it.
 */
#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "ng/store/symbol_code.h"
#include "ui/compile/compile.h"

namespace ui::testing {
namespace {

class CompileLineTest : public CompileTest {
 protected:
  outcome Line(std::string_view text, bool definitionAllowed = true) {
    // Compile1 does not clear the record itself, so this keeps lines within one test independent.
    err = compileError{};
    outcome o;
    Compile1(text, definitionAllowed, &o);
    return o;
  }
  // Reads the name in the fixture's scope and takes the symbol's code from the expression, for
  // comparison with lhsVar and the codes of extra variables.
  std::int32_t Code(std::string_view name) { return X(name).Value; }
};

TEST_F(CompileLineTest, FailuresOfALine) {
  struct row {
    const char* text;
    bool definitionAllowed;
    outcome expected;
  };
  // In the second row the blank wins over a right side that would fail too, so blanks are found
  // before anything is compiled. Once there is no blank, the right side's failure comes before a
  // complaint about the left.
  const row rows[] = {
      {"(= x ?)", true, fails(4, {"?"})},
      {"(= (# x ? :) (fn!f : : 2147483648))", true, fails(4, {"?"})},
      {"(= pi 3)", true, fails(24, {"pi"})},
      {"(= i 3)", true, fails(24, {"i"})},
      {"(= 2 x)", true, fails(24, {"2"})},
      {"(= (+ x y) 1)", true, fails(24, {"(+ x y)"})},
      {"(= (fn!f : : x) (# x : 2))", true, fails(24, {"(fn!f : : x)"})},
      {"(fn!f : : x)", true, fails(1, {"(fn!f : : x)"})},
      // The right side goes first: its failure is the one reported.
      {"(= 2 (fn!f : : x))", true, fails(1, {"(fn!f : : x)"})},
      // Where no definition is allowed, "=" is a misplaced equation.
      {"(= x 2)", false, fails(29, {"(= x 2)"})},
      {"(= (= x 1) 2)", true, fails(24, {"(= x 1)"})},
      // The assignment check: range, then dimension.
      {"(= n (/ 1 2))", true, fails(8, {"(= n (/ 1 2))"})},
      {"(= len tm)", true, fails(9, {"(= len tm)"})},
      {"(= (# sin 1 :) 2)", true, fails(15, {"sin"})},
  };
  for (const row& r : rows) EXPECT_EQ(Line(r.text, r.definitionAllowed), r.expected) << r.text;
  // The table compares only code and highlighted nodes. The line is compiled again because err now
  // holds the last row's failure, and the range details are wanted here: n is declared integer and
  // 1/2 is not one.
  Line("(= n (/ 1 2))");
  EXPECT_EQ(err.rangeError.Type, ng::RangeErrorType::RhsOutsideLhs);
  ASSERT_EQ(err.rangeError.SrcList.size(), 2u);
  EXPECT_EQ(Show(err.rangeError.SrcList[0].Expr), "n");
  Line("(= len tm)");
  EXPECT_EQ(err.dimensionError.Type, ng::DimensionErrorType::DefinitionSidesDiffer);
  ASSERT_EQ(err.dimensionError.SrcList.size(), 2u);
  // The sources are listed left side first: len carries length, tm carries time.
  EXPECT_EQ(err.dimensionError.SrcList[0].Dimension, ng::dim1(ng::kBaseLength, 1));
  EXPECT_EQ(err.dimensionError.SrcList[1].Dimension, ng::dim1(ng::kBaseTime, 1));
}

TEST_F(CompileLineTest, AnExpressionHasNoVariable) {
  outcome o;
  const compiledLine line = Compile1("(+ 1 2)", true, &o);
  EXPECT_EQ(o, ok("(Add 1 2)"));
  // Zero stands for no variable, and the left range stays unset with it.
  EXPECT_EQ(line.lhsVar, 0);
  EXPECT_FALSE(line.lhsRangeDim.has_value());
  ASSERT_TRUE(line.rhsRangeDim.has_value());
  EXPECT_EQ(line.rhsRangeDim->A, ng::kRangePositiveInteger);
  EXPECT_EQ(line.rhsRangeDim->B, ng::Dimension());
  EXPECT_FALSE(ctx.state.hasMacro);
}

TEST_F(CompileLineTest, ADefinitionGivesItsVariable) {
  outcome o;
  // The variable may appear in its own right side; the definition still compiles, and both sides
  // have dimension length.
  const compiledLine line = Compile1("(= len (* 2 len))", true, &o);
  EXPECT_EQ(o, ok("(Mul 2 len)"));
  EXPECT_EQ(line.lhsVar, Code("len"));
  ASSERT_TRUE(line.lhsRangeDim.has_value());
  EXPECT_EQ(line.lhsRangeDim->A, ng::kRangeReal);
  EXPECT_EQ(line.lhsRangeDim->B, ng::dim1(ng::kBaseLength, 1));
  ASSERT_TRUE(line.rhsRangeDim.has_value());
  EXPECT_EQ(line.rhsRangeDim->B, ng::dim1(ng::kBaseLength, 1));

  // The literal 0 fits every dimension; a right side that only passes its
  // child's expression on is checked as well.
  for (const char* text :
       {"(= len 0)", "(= y (/ x 1))", "(= (# x 1 :) 2)", "(= (# a (& x y) :) 1)"}) {
    err = compileError{};
    const compiledLine l = Compile1(text, true, &o);
    EXPECT_EQ(o.code, 0) << text << " " << o;
    EXPECT_NE(l.lhsVar, 0) << text;
  }
}

TEST_F(CompileLineTest, TheRightSideIsShared) {
  outcome o;
  const compiledLine line = Compile1("(+ (* 2 x) (* 2 x))", true, &o);
  ASSERT_EQ(o.code, 0);
  const auto terms = m.List(line.rhs);
  // The size is asserted before indexing, so a differently shaped result ends the test instead of
  // reading past the list.
  ASSERT_EQ(terms.size(), 2);
  // Both occurrences of (* 2 x) must come out as the same expression.
  EXPECT_EQ(terms[0], terms[1]);
}

TEST_F(CompileLineTest, ExtraVariables) {
  const auto vars = [](std::initializer_list<const char*> texts) {
    std::vector<ExprP> out;
    for (const char* t : texts) out.push_back(Parse(t));
    return out;
  };
  compiledExtraVars v = compileExtraVar({}, ctx);
  EXPECT_TRUE(v.codes.empty());
  EXPECT_FALSE(err.failed());

  v = compileExtraVar(vars({"x", "len"}), ctx);
  EXPECT_FALSE(err.failed());
  // Codes and rangeDims run parallel to the input, so index 1 in both belongs to len.
  EXPECT_EQ(v.codes, (std::vector<std::int32_t>{Code("x"), Code("len")}));
  ASSERT_TRUE(v.rangeDims[1].has_value());
  EXPECT_EQ(v.rangeDims[1]->B, ng::dim1(ng::kBaseLength, 1));
  EXPECT_EQ(v.rangeDims[0]->B, ng::Dimension());

  // A blank replaces the failure of the formula.
  outcome o;
  // Leaves an Unsupported failure in err on purpose, to show that the blank reported next
  // overrides it.
  Compile1("(fn!f : : x)", false, &o);
  ASSERT_EQ(err.type, compileErrorType::Unsupported);
  v = compileExtraVar(vars({"?"}), ctx);
  EXPECT_EQ(err.type, compileErrorType::AllExtraVarsBlank);
  EXPECT_EQ(v.codes, std::vector<std::int32_t>{0});
  EXPECT_FALSE(v.rangeDims[0].has_value());
  // One blank among two variables gives a different error type from a list holding nothing but
  // blanks.
  v = compileExtraVar(vars({"x", "?"}), ctx);
  EXPECT_EQ(err.type, compileErrorType::SomeExtraVarsBlank);

  // Cleared so that the failure seen below can only come from this call.
  err = compileError{};
  v = compileExtraVar(vars({"pi", "x"}), ctx);
  EXPECT_EQ(err.type, compileErrorType::NotPlainVariable);
  // The refused entry keeps code 0, while x after it still gets its code: one bad variable does
  // not stop the rest.
  EXPECT_EQ(v.codes[0], 0);
  EXPECT_EQ(v.codes[1], Code("x"));
  // These calls bypass Outcome, which otherwise makes this check, so the path is tested by hand.
  EXPECT_TRUE(ctx.state.path.empty());
}

}  // namespace
}  // namespace ui::testing
