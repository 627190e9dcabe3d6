// Compiling, evaluating, showing the result as an editor tree and reading
// its text back: the second evaluation gives the first result again. The
// corpus covers every editor kind that compiles, except quantities (whose
// shown numbers are rounded texts).

#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "ng/eval/entry.h"
#include "ng/eval/evaluation_thread.h"
#include "ng/run/error.h"
#include "ng/run/memory_context.h"
#include "ng/store/unordered_equal.h"
#include "ui/compile/decompile.h"

namespace ui::testing {
namespace {

constexpr const char* kCorpus[] = {
    // Numbers, symbols, sums, products, fractions, negations.
    "7",
    "x",
    "(+ x 1)",
    "(+ x x)",
    "(+ (* 2 x) (* 3 y))",
    "(* x y z)",
    "(* 2 x x)",
    "(/ 1 3)",
    "(/ x y)",
    "(/ (+ x 1) (+ x 2))",
    "(- x)",
    "(- (* 3 x y))",
    "(+ x (- y))",
    "(* (- 2) x)",
    "(/ (- 1) 2)",
    "(+ (/ 1 2) (/ 1 3))",
    "(* (/ 2 3) x)",
    "(- (/ x 2))",
    "(* pi x)",
    "(+ pi 1)",
    "(* 2 i)",
    "(+ 1 (* 2 i))",
    "(* i i)",
    "(+ x (* i y))",
    // Powers, radicals, subscripts.
    "(# x : 2)",
    "(# x : (- 1))",
    "(# x : (/ 1 2))",
    "(# x : (/ 2 3))",
    "(~ : x)",
    "(~ 3 x)",
    "(~ : 8)",
    "(~ 3 16)",
    "(# 2 : x)",
    "(# (+ x 1) : 2)",
    "(# x : y)",
    "(# (# x : 2) : 3)",
    "(* (# x : 2) (# x : 3))",
    "(# x 1 :)",
    "(# x (& 1 2) :)",
    "(+ (# x 1 :) (# x 2 :))",
    "(# (# x 1 :) : 2)",
    "(# a x :)",
    "(# a (& x y) :)",
    "(# f n :)",
    "(# f (& n k) :)",
    "(+ (# f n :) 1)",
    "(# z : 2)",
    "(* z (^ z))",
    "(# i : (/ 1 2))",
    // Functions.
    "(sin : x)",
    "(sin 2 x)",
    "(cos 3 x)",
    "(tan : x)",
    "(+ (sin 2 x) (cos 2 x))",
    "(sin : (* 2 x))",
    "(csc : x)",
    "(sec : x)",
    "(cot : x)",
    "(sinh : x)",
    "(cosh : x)",
    "(tanh : x)",
    "(asin x)",
    "(acos x)",
    "(atan x)",
    "(exp x)",
    "(exp 1)",
    "(exp (* 2 x))",
    "(log : x)",
    "(log 2 x)",
    "(log 10 100)",
    "(log : (* x y))",
    "(cexp z)",
    "(clog z)",
    "(arg z)",
    "(real z)",
    "(imag z)",
    "(ai x)",
    "(bi x)",
    "(aid x)",
    "(bid x)",
    "(! x)",
    "(! z)",
    "(^ z)",
    "(csin : z)",
    "(asinh x)",
    "(sin : pi)",
    "(cos : (/ pi 3))",
    // Big operators, limits, derivatives, integrals, substitutions.
    "(sum (= k 1) n k)",
    "(sum (= k 1) n (# k : 2))",
    "(prod (= k 1) n k)",
    "(sum (= k 1) 10 k)",
    "(sum (= k 0) n (# x : k))",
    "(lim x 0 (/ (sin : x) x))",
    "(lim x (++ 0) (* x (log : x)))",
    "(lim x (-- 1) (# x : 2))",
    "(lim x 'inf (/ 1 x))",
    "(lim x (- 'inf) (exp x))",
    "(lim x 0 (+ x f))",
    "(diff x : (# x : 2))",
    "(diff x 2 (# x : 3))",
    "(diff x : (sin : x))",
    "(diff x : f)",
    "(diff x : (* f g))",
    "(pdiff x : u)",
    "(pdiff x : (# u n :))",
    "(pdiff y : (pdiff x : u))",
    "(int 0 1 x x)",
    "(int 0 1 x (# x : 2))",
    "(int (- 'inf) 'inf x (exp (- (# x : 2))))",
    "(int 0 'inf x (exp (- x)))",
    "(int (- 'inf) 0 x (exp x))",
    "(int (- 'inf) 'inf x (/ 1 (+ 1 (# x : 2))))",
    "(int 0 1 x (sin : x))",
    "(int 0 1 x f)",
    "(% (= x 1) (# x : 2))",
    "(% (& (= x 1) (= y 2)) (+ x y))",
    "(% (= x y) f)",
    // Matrices and vector calculus.
    "(matrix.2x2 1 2 3 4)",
    "(matrix.2x2 x 0 0 x)",
    "(* 2 (matrix.2x2 1 2 3 4))",
    "(+ M M)",
    "(* M M)",
    "(* 2 M)",
    "(- M)",
    "(/ M 2)",
    "(# M : 2)",
    "(det M)",
    "(tr M)",
    "(^^ M)",
    "(* A B)",
    "(* 2 A 3 B)",
    "(* R V)",
    "(* V R)",
    "(!! V)",
    "(dot V V)",
    "(cross V V)",
    "(* (matrix.2x2 1 2 3 4) (matrix.2x2 0 1 1 0))",
    "'zero",
    "'unit",
    "(# 'zero (& 2 2) :)",
    "(# 'unit (& 2 2) :)",
    "(+ M (# 'unit (& 2 2) :))",
    "(matrix.3x1 x y z)",
    "(grad (* x y))",
    "(div (matrix.3x1 x y z))",
    "(curl (matrix.3x1 y (- x) 0))",
    "(laplace (# x : 2))",
    "(laplace V)",
    "(dotvxl V (matrix.3x1 x y z))",
    "(grad f)",
};

// Adds an engine run to the compile fixture. Evaluate takes a tree through compilation and
// evaluation, and is called twice per entry: for the line itself and for its shown result read
// back.
class RoundTripTest : public CompileTest {
 protected:
  // The base class is built first, so m and symbols exist when the scope and the run context are
  // made from them.
  RoundTripTest() : tmp(ng::CreateScope(*symbols)), run(m, *symbols, *tmp, ng::Options{}) {}

  // The exact result of a line, or none after failing the test.
  std::optional<ng::Expr> Evaluate(const ExprP& e, const char* what) {
    // One record serves the whole corpus and keeps its first failure, so without this reset one
    // bad entry would make the later ones look bad too.
    err = compileError{};
    // The macro flag, range and dimension left by the previous line must not carry over into this
    // one.
    ctx.state = compileContextState{};
    const compiledLine line = compile1(e, false, ctx);
    if (err.failed()) {
      ADD_FAILURE() << what << " does not compile: code " << static_cast<int>(err.type);
      return std::nullopt;
    }
    // The order is taken from the compiled line, before evaluation, and kept in a member because
    // the caller needs it to show the result after this function has returned.
    order = ng::GenerateLocalOrder(line.rhs, m);
    int stage = 0;
    try {
      // The engine reports failure by throwing. Catching it here turns it into a test failure for
      // this entry, and the loop goes on with the next.
      return ng::EvalSymbolic(run, line.rhs, stage);
    } catch (const ng::Error& failure) {
      ADD_FAILURE() << what << " fails to evaluate: " << static_cast<int>(failure.Type);
      return std::nullopt;
    }
  }

  // Must be declared before run, which is built from *tmp: members are initialized in the order of
  // declaration and destroyed in reverse, so the scope also outlives the run.
  std::unique_ptr<ng::Scope> tmp;
  ng::MemoryContext run;
  // Replaced by each call of Evaluate.
  ng::LocalOrderRef order;
};

TEST_F(RoundTripTest, ResultsReadBackToTheSameResults) {
  // Guards against the corpus being cut down without anyone noticing.
  EXPECT_GE(std::size(kCorpus), 100u);
  ng::RunOnEvaluationThread([&] {
    for (const char* text : kCorpus) {
      // Names the entry in any failure reported below, as the checks themselves don't mention it.
      SCOPED_TRACE(text);
      const std::optional<ng::Expr> first = Evaluate(Parse(text), "the line");
      // Evaluate has already recorded the failure, so the entry is skipped and the rest still run.
      if (!first) continue;
      // Built before the second Evaluate, which replaces order with that of the shown expression.
      const decompileContext dc{m, order, *scope, cfg, constSymbols};
      const std::optional<ExprP> shown = decompile(*first, dc);
      // A failed ASSERT returns from the lambda, so a result that can't be shown ends the run over
      // the remaining entries, unlike a failed evaluation, which skips one.
      ASSERT_TRUE(shown.has_value());
      const std::string shownText = exprS(*shown);
      SCOPED_TRACE("shown as " + shownText);
      const auto reread = ParseExpr(shownText);
      ASSERT_EQ(reread.err, nullptr);
      const std::optional<ng::Expr> second = Evaluate(reread.value, "the result");
      if (!second) continue;
      EXPECT_TRUE(ng::UnorderedEqual(m, *first, *second))
          << Show(*first) << " became " << Show(*second);
    }
  });
}

}  // namespace
}  // namespace ui::testing
