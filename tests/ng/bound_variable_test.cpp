/*
 * Checks how the variable of a node such as a sum is settled before its body is evaluated, with a
 * sum from 1 to n as the example. A variable that resolves yields a code and leaves the body to
 * the caller; otherwise the step returns a finished node, built by the rule it was given. The
 * fallback, which moves factors free of the variable out of the node, is also tested alone.
 */
#include "ng/eval/bound_variable.h"

#include <gtest/gtest.h>

#include "eval_fixture.h"
#include "ng/simplify/simplify.h"
#include "support/expect_panic.h"

namespace ng::testing {
namespace {

class BoundVariableStep : public EvalTest {
 protected:
  BoundVariableStep()
      : EvalTest(Document("(Range k integer) (Range j integer) (Range n integer) (Depends g k)")) {}

  // The rule of a sum from 1 to n.
  RebuildRule Sum() {
    // The bounds are captured by value, but the rule also holds the fixture, so it must not
    // outlive the test.
    const Expr one = X("1"), n = X("n");
    return [this, one, n](Expr v, Expr body) { return m.Sum(v, one, n, body); };
  }
  BoundVariable Resolve(std::string_view variable, Expr& body,
                        const ConstantBodyRule& constant = nullptr) {
    // The variable is simplified first while the body goes in as it is, so a test can see whether
    // the step evaluated it.
    const Expr v = Simplify(ctx, X(variable));
    return OnThread(
        [&] { return resolveBoundVariable(ctx, v, body, definitionsOf(ctx), constant, Sum()); });
  }
  std::string Fallback(std::string_view variable, std::string_view body,
                       const ConstantBodyRule& constant = nullptr) {
    const Expr b = Simplify(ctx, X(body));
    const std::int32_t code = Code(variable);
    return Show(OnThread([&] { return boundFallback(ctx, code, b, constant, Sum()); }));
  }
};

TEST_F(BoundVariableStep, SymbolsAndDigitSubscriptsResolve) {
  // With i set to 2, k_i names one definite variable, k_2.
  Define("i", "2");
  Expr body = X("(Mul k y)");
  const Expr before = body;
  const BoundVariable plain = Resolve("k", body);
  EXPECT_TRUE(plain.Resolved);
  EXPECT_EQ(plain.Code, Code("k"));
  EXPECT_EQ(body, before) << "the caller evaluates the body";
  const BoundVariable indexed = Resolve("(SymN k i)", body);
  EXPECT_TRUE(indexed.Resolved);
  EXPECT_EQ(indexed.Code, Code("k_2"));
}

TEST_F(BoundVariableStep, FallbackMovesIndependentFactorsOut) {
  // 2 and y do not contain k and move out; the power of k stays under the sum.
  EXPECT_EQ(Fallback("k", "(Mul 2 y (Pow k 2))"), "(Mul 2 y (Sum k 1 n (Pow k 2)))");
  // g depends on k through its preset.
  EXPECT_EQ(Fallback("k", "(Mul 3 g k)"), "(Mul 3 (Sum k 1 n (Mul g k)))");
  EXPECT_EQ(Fallback("k", "(Pow k 2)"), "(Sum k 1 n (Pow k 2))");
  // A constant body goes to the kind's rule when there is one.
  const ConstantBodyRule times = [this](Expr body) { return ctx.Mul({body, X("n")}); };
  // With the rule, the constant 3y is multiplied by the number of terms, n. Without it, 3 and y
  // move out and a sum of 1 remains.
  EXPECT_EQ(Fallback("k", "(Mul 3 y)", times), "(Mul 3 n y)");
  EXPECT_EQ(Fallback("k", "(Mul 3 y)"), "(Mul 3 y (Sum k 1 n 1))");
}

// j has no value, so x_j has no single code. The body is evaluated, y becoming 2, and then 2 and z
// move out of the sum.
TEST_F(BoundVariableStep, IndexedVariableOfUnknownSubscriptRebuildsTheNode) {
  Define("y", "2");
  Expr body = X("(Mul y z (SymN x j))");
  const BoundVariable r = Resolve("(SymN x j)", body);
  EXPECT_FALSE(r.Resolved);
  EXPECT_EQ(Show(r.Result), "(Mul 2 z (Sum (SymN1 (FuncName x) j) 1 n (SymN1 (FuncName x) j)))");
  EXPECT_EQ(Show(body), "(Mul 2 z (SymN1 (FuncName x) j))") << "evaluated in place";
}

TEST_F(BoundVariableStep, DefinedNameOfTheVariableLeavesTheBodyUnevaluated) {
  Define("y", "2");
  Define("x_3", "5");
  // Here y stays y and inside the sum, although it is defined: a value for x_3 means that
  // evaluating the body could replace the variable x_j itself.
  Expr body = X("(Mul y (SymN x j))");
  const BoundVariable r = Resolve("(SymN x j)", body);
  EXPECT_FALSE(r.Resolved);
  EXPECT_EQ(Show(r.Result), "(Sum (SymN1 (FuncName x) j) 1 n (Mul y (SymN1 (FuncName x) j)))");
}

TEST_F(BoundVariableStep, OtherVariableOperandsAreProgrammingErrors) {
  Expr body = X("k");
  const Expr three = X("3");
  EXPECT_PANIC(resolveBoundVariable(ctx, three, body, definitionsOf(ctx), nullptr, Sum()), "");
}

}  // namespace
}  // namespace ng::testing
