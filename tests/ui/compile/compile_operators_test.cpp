/*
 * Tables of operator trees and the engine expressions or failures they compile to, covering
 * functions, sums, products, integrals, limits, derivatives, del operators and substitutions. Most
 * rows go through the fixture, which shows the engine form only if no failure was recorded. One
 * test calls the compiler directly to see what is built although the ranges refuse it. Rows with
 * several faulty operands use distinct oversized numbers, so the highlighted one shows which
 * operand was compiled first.
 */
#include <gtest/gtest.h>

#include "compile_fixture.h"

namespace ui::testing {
namespace {

class OperatorTest : public CompileTest {};

TEST_F(OperatorTest, FunctionApplications) {
  // The slot before the argument is an exponent for sin but the base for log, where an empty one
  // means e. An exponent of -1 is refused, also when written 001, while -2 gives an ordinary
  // power. The value 2147483648 is one more than a signed 32-bit integer holds, hence code 11.
  const compileRow rows[] = {
      {"(sin : x)", ok("(Sin x)")},
      {"(sin 2 x)", ok("(Pow (Sin x) 2)")},
      {"(sin (- 1) x)", fails(26, {"(- 1)"})},
      {"(cos (- 001) x)", fails(26, {"(- 001)"})},
      {"(sin (- 2) x)", ok("(Pow (Sin x) -2)")},
      {"(asin x)", ok("(Asin x)")},
      {"(exp 1)", ok("e")},
      {"(exp 2)", ok("(Pow e 2)")},
      {"(log : x)", ok("(Log e x)")},
      {"(log 2 x)", ok("(Log 2 x)")},
      {"(clog z)", ok("(Clog z)")},
      {"(cexp z)", ok("(Cexp z)")},
      {"(det M)", ok("(Det M)")},
      {"(tr M)", ok("(Tr M)")},
      {"(real z)", ok("(Real z)")},
      {"(imag z)", ok("(Imag z)")},
      {"(arg z)", ok("(Arg z)")},
      {"(ai x)", ok("(Ai x)")},
      {"(bid x)", ok("(BiDiff x)")},
      {"(csc : x)", ok("(Div 1 (Sin x))")},
      {"(fn!f : : x)", fails(1, {"(fn!f : : x)"})},
      // The argument goes first: its failure is the one reported.
      {"(fn!f : : 2147483648)", fails(11, {"2147483648"})},
      {"(log 2147483648 2147483649)", fails(11, {"2147483649"})},
  };
  ExpectRows(rows);
}

TEST_F(OperatorTest, ExpandedFunctionsAreMacros) {
  struct row {
    const char* text;
    bool macro;
  };
  const row rows[] = {
      {"(sin : x)", false}, {"(ai x)", false},    {"(csc : x)", true}, {"(sinh : x)", true},
      {"(asinh x)", true},  {"(csin : z)", true}, {"(casin z)", true}, {"(cexp z)", false},
  };
  for (const row& r : rows) {
    // Compiling a row does not clear the flag, so without this the true left by casin would make
    // the cexp row fail.
    ctx.state.hasMacro = false;
    EXPECT_EQ(Compile(r.text).code, 0) << r.text;
    EXPECT_EQ(ctx.state.hasMacro, r.macro) << r.text;
  }
}

TEST_F(OperatorTest, SumsProductsIntegralsAndLimits) {
  // Infinite bounds select the integral form: Int4 keeps both limits, Int3l only the lower, Int3r
  // only the upper and Int2 neither. For limits at 'inf the variable's range matters: real x gives
  // the one-sided Lim2r, complex z gives Lim2.
  const compileRow rows[] = {
      {"(sum (= k 1) n k)", ok("(Sum k 1 n k)")},
      {"(prod (= k 1) n k)", ok("(Prod k 1 n k)")},
      {"(sum (= k 1) 'inf k)", fails(2, {"(sum (= k 1) 'inf k)"})},
      {"(prod (= k (- 'inf)) 1 k)", fails(3, {"(prod (= k (- 'inf)) 1 k)"})},
      {"(sum 1 n k)", fails(31, {"1"})},
      {"(prod k n k)", fails(32, {"k"})},
      {"(sum (= 2 1) n k)", fails(22, {"2"})},
      {"(int 0 1 x x)", ok("(Int4 x 0 1 x)")},
      {"(int 0 'inf x x)", ok("(Int3l x 0 x)")},
      {"(int (- 'inf) 0 x x)", ok("(Int3r x 0 x)")},
      {"(int (- 'inf) 'inf x x)", ok("(Int2 x x)")},
      {"(int 'inf 1 x x)", fails(27, {"'inf"})},
      {"(int 0 1 pi x)", fails(22, {"pi"})},
      {"(lim x 0 x)", ok("(Lim3 x 0 x)")},
      {"(lim x (++ 0) x)", ok("(Lim3r x 0 x)")},
      {"(lim x (-- 0) x)", ok("(Lim3l x 0 x)")},
      {"(lim x 'inf (/ 1 x))", ok("(Lim2r x (Div 1 x))")},
      {"(lim z 'inf (/ 1 z))", ok("(Lim2 z (Div 1 z))")},
      {"(lim x (- 'inf) x)", ok("(Lim2l x x)")},
  };
  ExpectRows(rows);
}

TEST_F(OperatorTest, DerivativesDelOperatorsAndSubstitutions) {
  // An empty order in a derivative means 1. The laplace rows differ only in the operand: f gives
  // the scalar form, V, declared a 3-vector, the vector form. Substitutions nest with the first
  // item outermost, so x = 1 wraps the expression that replaces y by 2.
  const compileRow rows[] = {
      {"(diff x : (# x : 2))", ok("(Diff x 1 (Pow x 2))")},
      {"(diff x 2 (# x : 3))", ok("(Diff x 2 (Pow x 3))")},
      {"(pdiff x : f)", ok("(Patom x 1 f)")},
      {"(pdiff x : (# f n :))", ok("(Patom x 1 (SymN1 f n))")},
      {"(pdiff y : (pdiff x : f))", ok("(Patom y 1 (Patom x 1 f))")},
      {"(pdiff x : (# x : 2))", fails(33, {"(pdiff x : (# x : 2))"})},
      {"(grad f)", ok("(Vxl x y z f)")},
      {"(div V)", ok("(VxlDot x y z V)")},
      {"(curl V)", ok("(VxlCrs x y z V)")},
      {"(laplace f)", ok("(Vxl2Scl x y z f)")},
      {"(laplace V)", ok("(Vxl2Vec x y z V)")},
      {"(dotvxl V V)", ok("(DotVxl x y z V V)")},
      {"(% (& (= x 1) (= y 2)) f)", ok("(Subst x 1 (Subst y 2 f))")},
      {"(% (= x 1) f)", ok("(Subst x 1 f)")},
      {"(% (& (= x 1) (+ x 1)) f)", fails(30, {"(+ x 1)"})},
      // The body goes first, then the items from the last.
      {"(% (& (= x 2147483648) (+ x 1)) 2147483649)", fails(11, {"2147483649"})},
      {"(% (& (= x 2147483648) (= y 2147483649)) f)", fails(11, {"2147483649"})},
  };
  ExpectRows(rows);
}

TEST_F(OperatorTest, TranslationsThatTheRangesRefuse) {
  // What is built, although range inference then refuses it.
  const auto raw = [&](std::string_view text) {
    err = compileError{};
    // Calls compile itself because the fixture's Outcome would drop the expression once err holds
    // a failure. Here both the Range failure and the built expression are wanted.
    const ng::Expr x = compile(Parse(text), ctx);
    EXPECT_EQ(err.type, compileErrorType::Range) << text;
    return Show(x);
  };
  // The base e keeps the raw power; sin² keeps the raw square.
  EXPECT_EQ(raw("(# (exp 1) : i)"), "(Pow e i)");
  EXPECT_EQ(raw("(sin 2 z)"), "(Pow (Sin z) 2)");
  // Towards −∞ the direction stays, whatever the variable's range.
  EXPECT_EQ(raw("(lim z (- 'inf) z)"), "(Lim2l z z)");
}

TEST_F(OperatorTest, TheCoordinatesGoFirst) {
  // Replaces the second coordinate, y, with something that is no variable. The operand is faulty
  // too and would give code 11, so getting 22 on pi proves that the coordinates are compiled
  // before it. Each test has its own fixture object, so nothing needs restoring.
  cfg.VexilXYZ[1] = Parse("pi");
  EXPECT_EQ(Compile("(grad 2147483648)"), fails(22, {"pi"}));
}

}  // namespace
}  // namespace ui::testing
