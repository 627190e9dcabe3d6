/*
 * Checks the translation of editor trees into engine expressions. Most tests are tables pairing an
 * editor text with the engine text expected, or with a failure code and the expressions at fault.
 * The others look at what a translation leaves in ctx.state and err, and at its limits: matrix
 * sides, the number of terms and the depth of the tree.
 */
#include "ui/compile/compile.h"

#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "ng/eval/evaluation_thread.h"

namespace ui::testing {
namespace {

class TranslationTest : public CompileTest {};

TEST_F(TranslationTest, NumbersPowersAndRadicals) {
  // Leading zeros are dropped before the 32-bit limit applies. A root becomes a power with a
  // fraction: degree 3 gives (Div 1 3), a blank degree gives (Div 1 2), and degree 1 gives plain
  // 1. In (# x 1 2) the first number is the subscript and the second the exponent.
  const compileRow rows[] = {
      {"0002147483647", ok("2147483647")},
      {"2147483648", fails(11, {"2147483648"})},
      {"(# 2 : 3)", ok("(Pow 2 3)")},
      {"(# (+ x 1) : 2)", ok("(Pow (Add x 1) 2)")},
      {"(# pi : 2)", ok("(Pow pi 2)")},
      {"(# x 1 2)", ok("(Pow x_1 2)")},
      {"(~ : x)", ok("(Pow x (Div 1 2))")},
      {"(~ 3 x)", ok("(Pow x (Div 1 3))")},
      {"(~ 1 x)", ok("(Pow x 1)")},
      // A complex exponent, or a complex base under a non-integer exponent,
      // takes the principal branch.
      {"(# i : (/ 1 2))", ok("(Cexp (Mul (Div 1 2) (Clog i)))")},
      {"(# 2 : i)", ok("(Cexp (Mul i (Clog 2)))")},
      {"(# z : 2)", ok("(Pow z 2)")},
      {"(# z : x)", ok("(Cexp (Mul x (Clog z)))")},
      {"(# M : 2)", ok("(MatPow M 2)")},
  };
  ExpectRows(rows);
}

TEST_F(TranslationTest, OnlyComplexPowersAreMacros) {
  // The plain power goes first, so finding the flag unset does not depend on its being cleared
  // between two lines.
  Compile("(# 2 : 3)");
  EXPECT_FALSE(ctx.state.hasMacro);
  Compile("(# i : (/ 1 2))");
  EXPECT_TRUE(ctx.state.hasMacro);
}

TEST_F(TranslationTest, FractionsNegationsSumsAndProducts) {
  // Division by 1 vanishes for a scalar but stays as a factor 1 for a matrix. A minus sign merges
  // with a leading integer, giving (Mul -2 x), but not with a fraction, giving (Mul -1 (Div 1 2)).
  // Matrix factors keep their order, since A B and B A differ. The same V and R give a scalar
  // product or a matrix depending on which comes first, which decides between Mul and SclMul.
  const compileRow rows[] = {
      {"(/ x 1)", ok("x")},
      {"(/ x 2)", ok("(Div x 2)")},
      {"(/ A 2)", ok("(SclMul (Div 1 2) A)")},
      {"(/ A 1)", ok("(SclMul 1 A)")},
      {"(- 3)", ok("-3")},
      {"(- x)", ok("(Mul -1 x)")},
      {"(- (* 2 x))", ok("(Mul -2 x)")},
      {"(- A)", ok("(SclMul -1 A)")},
      {"(- (/ A 2))", ok("(SclMul (Mul -1 (Div 1 2)) A)")},
      {"(+ 1 2)", ok("(Add 1 2)")},
      {"(+ x (* 2 y) 3)", ok("(Add x (Mul 2 y) 3)")},
      {"(+ M M)", ok("(MatAdd M M)")},
      {"(* 2 x)", ok("(Mul 2 x)")},
      // Scalar factors go in front of the matrix product, in their order.
      {"(* 2 A 3 B)", ok("(SclMul (Mul 2 3) (MatMul A B))")},
      {"(* A x)", ok("(SclMul x A)")},
      {"(* A B)", ok("(MatMul A B)")},
      // A row times a column is a scalar.
      {"(* R V 2)", ok("(Mul 2 (MatMul R V))")},
      {"(* V R 2)", ok("(SclMul 2 (MatMul V R))")},
      {"(dot V V)", ok("(Dot V V)")},
      {"(cross V V)", ok("(Crs V V)")},
      {"(^ z)", ok("(Conj z)")},
      {"(^^ M)", ok("(Hrm M)")},
      {"(! x)", ok("(Abs x)")},
      {"(!! V)", ok("(Norm V)")},
  };
  ExpectRows(rows);
}

TEST_F(TranslationTest, FailuresOfTheKinds) {
  // The expression named is the part at fault: an equation inside a sum is reported itself, not
  // the sum. In the last row the radicand is translated before the degree, so its 2147483648 is
  // reported although the bad degree is written first.
  const compileRow rows[] = {
      {"(+ A 1)", fails(8, {"(+ A 1)"})},
      {"(+ len tm)", fails(9, {"(+ len tm)"})},
      {"(/ 1 0)", fails(8, {"(/ 1 0)"})},
      {"(* A A)", fails(8, {"(* A A)"})},
      {"(+ 'inf 1)", fails(27, {"'inf"})},
      {"(# 'inf : 2)", fails(27, {"'inf"})},
      {"(++ x)", fails(28, {"(++ x)"})},
      {"(-- x)", fails(28, {"(-- x)"})},
      {"(+ (= x 1) 2)", fails(29, {"(= x 1)"})},
      {"(& 1 2)", fails(1, {"(& 1 2)"})},
      {"(sheet 1 2)", fails(1, {"(sheet 1 2)"})},
      {"(# 3 2 :)", fails(20, {"3"})},
      {"(# (+ x 1) 2 :)", fails(20, {"(+ x 1)"})},
      // The first failure met, in the order the children are translated.
      {"(+ 2147483648 (# 3 2 :))", fails(11, {"2147483648"})},
      {"(~ (+ 'inf 1) 2147483648)", fails(11, {"2147483648"})},
  };
  ExpectRows(rows);
  err = compileError{};
  Compile("(+ A 1)");
  EXPECT_EQ(err.rangeError.Type, ng::RangeErrorType::MatrixPlusScalar);
  // The engine's own source list stays empty; the place of the failure is the editor expression,
  // as the rows above show.
  EXPECT_TRUE(err.rangeError.SrcList.empty());
  err = compileError{};
  Compile("(+ len tm)");
  EXPECT_EQ(err.dimensionError.Type, ng::DimensionErrorType::SumOfDifferent);
}

std::string cells(int n, const char* cell) {
  std::string s;
  // Each cell brings its own leading space, so the result can be appended directly to the matrix
  // head.
  for (int i = 0; i < n; ++i) s += std::string(" ") + cell;
  return s;
}

TEST_F(TranslationTest, MatricesUpToTenRowsAndColumns) {
  EXPECT_EQ(Compile("(matrix.2x2 1 x y 2)"), ok("(Mat [1 x] [y 2])"));
  // The limit applies to each side and not to the number of cells: 100 cells in 10 rows of 10
  // pass, while 11 cells in a single row or column fail.
  const std::string ten = "(matrix.10x10" + cells(100, "1") + ")";
  EXPECT_EQ(Compile(ten).code, 0);
  const std::string tall = "(matrix.11x1" + cells(11, "1") + ")";
  EXPECT_EQ(Compile(tall), fails(12, {tall}));
  err = compileError{};
  const std::string wide = "(matrix.1x11" + cells(11, "1") + ")";
  EXPECT_EQ(Compile(wide), fails(12, {wide}));
}

TEST_F(TranslationTest, TooManyTermsAreAFailureNotAStop) {
  // The vector repeats one pointer, so the 32768 terms are a single shared node.
  std::vector<ExprP> terms(32768, Expr0(ExprType::Number, "1"));
  EXPECT_EQ(Compile(ExprL(ExprType::Sum, terms)).code, 10);
  err = compileError{};
  EXPECT_EQ(Compile(ExprL(ExprType::Product, terms)).code, 10);
  err = compileError{};
  terms.resize(65535, terms.front());
  const std::int32_t before = m.Length();
  EXPECT_EQ(Compile(ExprL(ExprType::Sum, terms)).code, 10);
  // A sum refused for its size must not leave anything behind in the store.
  EXPECT_EQ(m.Length(), before);
}

TEST_F(TranslationTest, DeepTreesOnTheEvaluationThread) {
  // Deeper than any tree read from text; the path unwinds completely.
  ExprP e = Parse("x");
  // Each pass wraps the tree in a sum and a product, so the 20000 passes add 40000 levels. The
  // first gives (* 2 (+ x 1)), and the next puts that into (* y (+ ... 1)). The old tree lives on
  // as a child of the new one, so nothing deep is destroyed while building.
  for (int i = 0; i < 20000; ++i) {
    e = ExprN(ExprType::Product, Parse(i % 2 ? "y" : "2"), ExprN(ExprType::Sum, e, Parse("1")));
  }
  outcome o;
  // The tree is released there too: its destruction recurses as deep as it
  // is, which the evaluation thread's stack is sized for.
  ng::RunOnEvaluationThread([&] {
    o = Compile(e);
    e.reset();
  });
  EXPECT_EQ(o.code, 0);
}

TEST_F(TranslationTest, RangeAndDimensionDescribeTheLastNode) {
  Compile("(* len len)");
  EXPECT_EQ(ctx.state.range_, ng::kRangeReal);
  ASSERT_TRUE(ctx.state.dimension.has_value());
  // The state belongs to the whole product, not to its factors: length 1 + 1 gives length 2.
  EXPECT_EQ(*ctx.state.dimension, ng::dim1(ng::kBaseLength, 2));
  // The literal 0 has any dimension, which is not dimensionless.
  Compile("0");
  EXPECT_FALSE(ctx.state.dimension.has_value());
  Compile("2");
  // Dimensionless is a present but empty dimension, unlike the absent one of the literal 0.
  EXPECT_EQ(ctx.state.dimension, ng::Dimension());
}

}  // namespace
}  // namespace ui::testing
