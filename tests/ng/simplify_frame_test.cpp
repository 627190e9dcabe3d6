#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ng/eval/evaluation_thread.h"
#include "ng/simplify/simplify.h"
#include "ng/simplify/simplify_rules.h"
#include "simplify_fixture.h"
#include "support/expect_panic.h"

namespace ng::testing {
namespace {

using SimplifyFrame = SimplifyTest;

TEST_F(SimplifyFrame, MarkedHandlesComeBackAtOnce) {
  const Expr once = S("(Add x (Mul 2 x))");
  ASSERT_TRUE(once.Simplified());
  const Expr marked = X("(Sin! (Add x x))");
  const std::int32_t before = m.Length();
  EXPECT_EQ(Simplify(Run(1), once), once);
  EXPECT_EQ(Simplify(Run(1), marked), marked);
  EXPECT_EQ(m.Length(), before);
}

TEST_F(SimplifyFrame, LeavesKeepTheirValueAndGainTheMark) {
  for (const char* text : {"5", "x", "-2147483647", "i"}) {
    const Expr in = X(text);
    const Expr out = S(text);
    EXPECT_EQ(out, in.WithFlags(kFlagSimplified)) << text;
  }
}

TEST_F(SimplifyFrame, KindsWithoutRulesGetSimplifiedOperandsInNewCells) {
  const char* const texts[] = {"(Lim2r t (Add t t))", "(Int4 x 0 1 (Mul x x))",
                               "(Mat [(Add a a) b] [c (Mul 2 3)])", "(Subst x 1 (Add y y))"};
  const char* const expected[] = {"(Lim2r t (Mul 2 t))", "(Int4 x 0 1 (Pow x 2))",
                                  "(Mat [(Mul 2 a) b] [c 6])", "(Subst x 1 (Mul 2 y))"};
  for (int i = 0; i < 4; ++i) {
    const Expr in = X(texts[i]);
    const Expr out = Simplify(Run(1), in);
    EXPECT_TRUE(out.Simplified()) << texts[i];
    EXPECT_EQ(out.Type, in.Type);
    EXPECT_EQ(out.Size, in.Size);
    EXPECT_NE(out.Value, in.Value);
    EXPECT_EQ(Show(out), expected[i]);
    EXPECT_EQ(Simplify(Run(1), out), out);
  }
  // Unchanged operands are written again too.
  const Expr plain = X("(Lim2r t t)");
  const Expr same = S("(Lim2r t t)");
  EXPECT_NE(same.Value, plain.Value);
  EXPECT_EQ(Show(same), "(Lim2r t t)");
}

TEST_F(SimplifyFrame, SimplifiedResultsAreFixedPoints) {
  const char* const texts[] = {
      "(Add (Mul x (Add y 1)) (Div 1 x))",
      "(Mul (Pow 2 (Div 1 2)) (Pow 3 (Div 1 2)) (Conj z) z)",
      "(Add (Log 2 3) (Log 2 5) (Mul a (Add b c)))",
  };
  for (const int policy : {0, 1, 2}) {
    for (const char* text : texts) {
      const Expr once = S(text, policy);
      // A copy without the mark goes through every rule again.
      const Expr again = Simplify(Run(policy), once.WithFlags(0));
      EXPECT_EQ(Show(again), Show(once)) << text << " under " << policy;
      EXPECT_TRUE(SameValue(m, X(text), once)) << text;
    }
  }
}

TEST_F(SimplifyFrame, RuleTable) {
  const SimplifyRules& rules = SimplifyRules::Get();
  for (const ExprType t :
       {ExprType::Add, ExprType::Mul, ExprType::Pow, ExprType::Div, ExprType::Log}) {
    EXPECT_NE(rules.ForKind(t), nullptr);
  }
  EXPECT_NE(rules.FactorOut(), nullptr);
  for (const ExprType t : {ExprType::Integer, ExprType::Symbol, ExprType::Lim2r, ExprType::Mat}) {
    EXPECT_EQ(rules.ForKind(t), nullptr);
  }
  SimplifyRules fresh;
  AddSumRules(fresh);
  EXPECT_PANIC(AddSumRules(fresh), "invalid usage");
}

TEST_F(SimplifyFrame, FailuresAndCancellationUnwindCleanly) {
  // An engine failure deep inside leaves the run usable.
  EXPECT_EQ(FailureCode("(Mul y (Sin (Add 2147483647 (Mul x 0) 1)))"), 2);
  EXPECT_EQ(Show(S("(Add x x)")), "(Mul 2 x)");

  const Expr in = X("(Add x x)");
  MemoryContext& run = Run(1);
  run.Invalidate();
  const std::int32_t before = m.Length();
  EXPECT_THROW(Simplify(run, in), RunCancelled);
  EXPECT_EQ(m.Length(), before);
  // A marked handle needs no arena access.
  EXPECT_EQ(Simplify(run, in.WithFlags(kFlagSimplified)), in.WithFlags(kFlagSimplified));
}

// Of several failing operands of a sum or product, the one that comes first
// in the run's order fails, whatever order and bracketing they are written
// in: 0^0 (a power) before the quotients 1/0 and 2/0 (1/0 first), and those
// before log_10 0.
TEST_F(SimplifyFrame, OfSeveralFailingOperandsTheFirstInTheRunsOrderFails) {
  const auto failure = [&](const std::string& text) {
    try {
      S(text);
    } catch (const Error& e) {
      return std::to_string(static_cast<int>(e.Type)) + (e.Expr.empty() ? "" : " " + Show(e.Expr[0]));
    }
    return std::string("none");
  };
  const struct {
    std::vector<std::string> failing;
    const char* first;
  } cases[] = {
      {{"(Log 10 0)", "(Div 2 0)", "(Pow 0 0)", "(Div 1 0)"}, "5"},
      {{"(Log 10 0)", "(Div 2 0)", "(Div 1 0)"}, "3 (Div 1 0)"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> p = c.failing;
    std::sort(p.begin(), p.end());
    do {
      // Ordinary operands around them, and one nested in an operand of the
      // same kind, which is spliced in.
      for (const std::string op : {"Add", "Mul"}) {
        std::string text = "(" + op + " x";
        for (std::size_t i = 0; i < p.size(); ++i) {
          text += i == 1 ? " (" + op + " z " + p[i] + ")" : " " + p[i];
          if (i == 0) text += " (Sin y)";
        }
        text += " 3)";
        EXPECT_EQ(failure(text), c.first) << text;
      }
    } while (std::next_permutation(p.begin(), p.end()));
  }
}

// Nesting beyond what Simplify allows is an engine failure of that one
// evaluation, not a stack overflow; the run stays usable.
TEST_F(SimplifyFrame, RunawayDepthIsAnEngineFailure) {
  auto nested = [&](int depth) {
    Expr x = X("x");
    for (int i = 0; i < depth; ++i) x = m.Sin(x);
    return x;
  };
  EXPECT_TRUE(Simplify(Run(1), nested(kMaxSimplifyDepth - 10)).Simplified());
  try {
    Simplify(Run(1), nested(kMaxSimplifyDepth + 10));
    ADD_FAILURE() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(e.Type, ErrorType::RecursionTooDeep);
    EXPECT_STREQ(e.what(), "error 38");
    EXPECT_TRUE(e.Expr.empty());
    EXPECT_EQ(QuotedCount(e.Type), 0);
  }
  EXPECT_EQ(Show(S("(Add x x)")), "(Mul 2 x)");
  EXPECT_TRUE(Simplify(Run(1), nested(kMaxSimplifyDepth - 10)).Simplified());
}

// A copy of a subexpression met again deeper down fails exactly where its own
// simplification would. In s^(s^(...^s)) every s is sin^20 y again; the
// innermost one of a tower of j powers sits j levels down and needs 21 more,
// so the depth limit is passed for a tall tower and not for a shorter one,
// however often the copies above it were met before.
TEST_F(SimplifyFrame, ACopyMetDeeperStillFailsAtTheDepthLimit) {
  auto s = [&] {
    Expr x = X("y");
    for (int i = 0; i < 20; ++i) x = m.Sin(x);
    return x;
  };
  auto tower = [&](int j) {
    Expr x = s();
    for (int i = 0; i < j; ++i) x = m.Pow(s(), x);
    return x;
  };
  // The rules recurse as deep: on the evaluation thread's stack, as in a
  // document.
  const auto simplify = [&](Expr x) {
    return OnEvaluationThread([&] { return Simplify(Run(1), x); });
  };
  EXPECT_TRUE(simplify(tower(kMaxSimplifyDepth - 60)).Simplified());
  try {
    simplify(tower(kMaxSimplifyDepth - 10));
    ADD_FAILURE() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(e.Type, ErrorType::RecursionTooDeep);
  }
}

}  // namespace
}  // namespace ng::testing
