#include "ui/compile/decompile.h"

#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "support/expect_panic.h"

namespace ui::testing {
namespace {

class DecompileTest : public CompileTest {
 protected:
  // The term order is generated from forOrder. The default of 0 serves tests in which the order of
  // terms does not matter.
  decompileContext Context(ng::Expr forOrder = ng::Expr::Integer(0)) {
    return decompileContext{m, ng::GenerateLocalOrder(forOrder, m), *scope, cfg, constSymbols};
  }
  // The editor text of an engine expression's tree, "(stopped)" when none.
  std::string Shown(std::string_view engine) {
    const ng::Expr x = X(engine);
    // The same handle goes into both calls, so the order is generated from the expression that is
    // shown.
    const std::optional<ExprP> e = decompile(x, Context(x));
    return e ? exprS(*e) : "(stopped)";
  }
};

// Several engine kinds share one editor form: Lim2 and Lim2r both show a limit at 'inf, and both
// kinds of Vxl2 show laplace. An integral without a bound gets an infinite one, so (Int3r x 1 x)
// runs from (- 'inf) to 1.
TEST_F(DecompileTest, TheKinds) {
  struct row {
    const char* engine;
    const char* editor;
  };
  // A leading negative integer moves its sign outside the product, as in (- (* 3 x y)), unless
  // another integer factor is present, as in (* (- 3) 2 x). An exponent 1/n shows as a root, but
  // 2/3 stays a power. A power of sin moves into the function as (sin 2 x), while a second power
  // around it stays outside. The 3x3 identity shows as plain 'unit, while the 2x2 zero matrix
  // needs its size written.
  const row rows[] = {
      {"-5", "(- 5)"},
      {"pi", "pi"},
      {"i", "i"},
      {"e", "(exp 1)"},
      {"x_12", "(# x (& 1 2) :)"},
      {"x_1", "(# x 1 :)"},
      {"(SymN f x y)", "(# f (& x y) :)"},
      {"(SymN f n)", "(# f n :)"},
      {"(FuncName f)", "unimplemented"},
      {"(Mul -1 x)", "(- x)"},
      {"(Mul -3 x y)", "(- (* 3 x y))"},
      {"(Mul x -3)", "(* (- 3) x)"},
      {"(Mul -3 x 2)", "(* (- 3) 2 x)"},
      {"(Pow x (Div 1 2))", "(~ : x)"},
      {"(Pow x (Div 1 3))", "(~ 3 x)"},
      {"(Pow x (Div 2 3))", "(# x : (/ 2 3))"},
      {"(Pow e x)", "(exp x)"},
      // Simplified handles of e carry a flag.
      {"(Pow! e! x)", "(exp x)"},
      {"(Log e! x)", "(log : x)"},
      {"(Pow (Sin x) 2)", "(sin 2 x)"},
      {"(Pow (Pow (Sin x) 2) 3)", "(# (sin 2 x) : 3)"},
      {"(Pow x_1 2)", "(# x 1 2)"},
      {"(Pow (Add x 1) 2)", "(# (+ 1 x) : 2)"},
      {"(Div x y)", "(/ x y)"},
      {"(Log e x)", "(log : x)"},
      {"(Log 2 x)", "(log 2 x)"},
      {"(Cos x)", "(cos : x)"},
      {"(Atan x)", "(atan x)"},
      {"(Subst x 1 f)", "(% (= x 1) f)"},
      {"(Lim3 x a f)", "(lim x a f)"},
      {"(Lim3r x a f)", "(lim x (++ a) f)"},
      {"(Lim3l x a f)", "(lim x (-- a) f)"},
      {"(Lim2 x f)", "(lim x 'inf f)"},
      {"(Lim2r x f)", "(lim x 'inf f)"},
      {"(Lim2l x f)", "(lim x (- 'inf) f)"},
      {"(Sum k 1 n k)", "(sum (= k 1) n k)"},
      {"(Prod k 1 n k)", "(prod (= k 1) n k)"},
      {"(Diff x 1 f)", "(diff x : f)"},
      {"(Diff x 2 f)", "(diff x 2 f)"},
      {"(Patom x 1 f)", "(pdiff x : f)"},
      {"(Int4 x 0 1 x)", "(int 0 1 x x)"},
      {"(Int3r x 1 x)", "(int (- 'inf) 1 x x)"},
      {"(Int3l x 0 x)", "(int 0 'inf x x)"},
      {"(Int2 x x)", "(int (- 'inf) 'inf x x)"},
      {"(Abs x)", "(! x)"},
      {"(Arg z)", "(arg z)"},
      {"(Real z)", "(real z)"},
      {"(Imag z)", "(imag z)"},
      {"(Conj z)", "(^ z)"},
      {"(Cexp z)", "(cexp z)"},
      {"(Clog z)", "(clog z)"},
      {"(Mat [1 x] [y 2])", "(matrix.2x2 1 x y 2)"},
      {"(Mat [1 0 0] [0 1 0] [0 0 1])", "'unit"},
      {"(Mat [0 0] [0 0])", "(# 'zero (& 2 2) :)"},
      {"(SclMul -2 M)", "(- (* 2 M))"},
      {"(SclMul -1 M)", "(- M)"},
      {"(SclMul (Mul 2 x) M)", "(* 2 x M)"},
      {"(MatMul B A)", "(* B A)"},
      {"(MatPow M 2)", "(# M : 2)"},
      {"(Det M)", "(det M)"},
      {"(Tr M)", "(tr M)"},
      {"(Hrm M)", "(^^ M)"},
      {"(Norm V)", "(!! V)"},
      {"(Crs V (SclMul 2 V))", "(cross V (* 2 V))"},
      {"(Vxl x y z f)", "(grad f)"},
      {"(VxlDot x y z V)", "(div V)"},
      {"(VxlCrs x y z V)", "(curl V)"},
      {"(DotVxl x y z V V)", "(dotvxl V V)"},
      {"(Vxl2Scl x y z f)", "(laplace f)"},
      {"(Vxl2Vec x y z V)", "(laplace V)"},
      {"(Ai x)", "(ai x)"},
      {"(BiDiff x)", "(bid x)"},
      {"(Qty 9.8 m s^-2)", "$9.8$m,1,1$s,-2,1"},
      {"(Qty -0.0001)", "(- $1.0e-4)"},
  };
  for (const row& r : rows) EXPECT_EQ(Shown(r.engine), r.editor) << r.engine;
}

TEST_F(DecompileTest, TermsAndFactorsInDisplayOrder) {
  // The constant term first, then the powers of the variable upwards; the
  // integer first in a product.
  EXPECT_EQ(Shown("(Add (Pow x 2) x 1)"), "(+ 1 x (# x : 2))");
  // The integer moves to the front, while y stays before x.
  EXPECT_EQ(Shown("(Mul y 2 x)"), "(* 2 y x)");
}

TEST_F(DecompileTest, ConstantsShowTheirEditorForm) {
  EnableConstants({3});
  // The symbol's number is looked up once the constant is enabled, and the engine text refers to
  // it as # and that number.
  EXPECT_EQ(Shown("#" + std::to_string(constMap.at(3))), "(# m e :)");
}

TEST_F(DecompileTest, EveryCallBuildsNewNodes) {
  const ng::Expr x = X("(Add x x)");
  const ExprP e = *decompile(x, Context());
  // Both terms are one engine expression, yet the editor tree must have a separate node for each
  // place.
  EXPECT_NE(e->children[0], e->children[1]);
  EXPECT_NE(*decompile(x, Context()), e);
}

TEST_F(DecompileTest, ImpossibleResultsAreProgrammingErrors) {
  EXPECT_PANIC(decompile(ng::Expr::Symbol(0), Context()), "");
  EXPECT_PANIC(decompile(ng::Expr::Symbol(-50), Context()), "");
  // Temporary symbols exist for the engine's own use, so one that reaches a result is reported as
  // a leak.
  EXPECT_PANIC(decompile(ng::Expr::Symbol(scope->AddTemp()), Context()), "temp symbol leak");
  // The bit marks the symbol as a quantity, but the scope has none under this number.
  EXPECT_PANIC(decompile(ng::Expr::Symbol(ng::kQuantitySymbolBit | 12345), Context()),
               "quantity not found");
}

TEST_F(DecompileTest, APartialDerivativeOfAnExpressionIsShownAsPartial) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Shown("(Pdiff x 1 (Pow x 2))"), "(pdiff x : (# x : 2))");
  const std::string trace = ::testing::internal::GetCapturedStderr();
  // One newline means that one trace line was written for the conversion.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 1) << trace;
}

TEST_F(DecompileTest, SharedGraphsStopAtTheBudget) {
  // q₃₀ with q₍ₖ₊₁₎ = sin qₖ + cos qₖ: 30 levels, a tree of 3·2³⁰ nodes.
  ng::Expr q = X("x");
  // Each pass uses the previous q twice. The graph grows by three nodes, while the tree written
  // out roughly doubles, so the budget has to apply to the tree and not to the store.
  for (int k = 0; k < 30; ++k) q = m.Add({m.Sin(q), m.Cos(q)});
  EXPECT_FALSE(decompile(q, Context()).has_value());
  // Twelve levels are some 12,000 nodes.
  ng::Expr small = X("x");
  for (int k = 0; k < 12; ++k) small = m.Add({m.Sin(small), m.Cos(small)});
  EXPECT_TRUE(decompile(small, Context()).has_value());
}

TEST_F(DecompileTest, NestingStopsBeyondWhatTheEditorReads) {
  ng::Expr x = X("x");
  // Exactly kMaxExprDepth nested sines are still shown; the one added in the last check is too
  // many.
  for (int k = 0; k < kMaxExprDepth; ++k) x = m.Sin(x);
  const std::optional<ExprP> deepest = decompile(x, Context());
  ASSERT_TRUE(deepest.has_value());
  // What the result shows can be copied and pasted again.
  EXPECT_EQ(ParseExpr(exprS(*deepest)).err, nullptr);
  EXPECT_FALSE(decompile(m.Sin(x), Context()).has_value());
}

}  // namespace
}  // namespace ui::testing
