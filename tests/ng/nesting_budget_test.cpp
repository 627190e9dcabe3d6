#include "ng/run/nesting_budget.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "ng/eval/evaluation_thread.h"

namespace ng::testing {
namespace {

class Nesting : public EngineTest {
 protected:
  Expr Nest(int depth, Expr inner) {
    for (int i = 1; i < depth; ++i) inner = m.Sin(inner);
    return inner;
  }
  int Depth(Expr x, int limit = 1000) { return NestingDepth(m, x, &ctx.defs, limit); }
};

TEST_F(Nesting, DepthOfTrees) {
  EXPECT_EQ(Depth(X("x")), 1);
  EXPECT_EQ(Depth(X("(Add x (Mul 2 (Sin y)))")), 4);
  EXPECT_EQ(Depth(X("(Mat [x (Sin y)] [1 2])")), 3);
  EXPECT_EQ(Depth(Nest(500, X("x"))), 500);
  // Counting stops past the limit.
  EXPECT_EQ(Depth(Nest(5000, X("x")), 1000), 1001);
  EXPECT_EQ(Depth(Nest(1000, X("x")), 1000), 1000);
}

TEST_F(Nesting, SharedSubtreesAreMeasuredOnce) {
  // 200 levels, each node's two operands the same cell: 2^200 paths.
  Expr x = X("x");
  for (int i = 0; i < 200; ++i) x = Expr{ExprType::Add, 0, 2, m.New2(x, x)};
  EXPECT_EQ(Depth(x), 201);
}

TEST_F(Nesting, DefinitionsCountWhereTheyAreUsed) {
  ctx.defs[Code("a")] = X("(Sin (Sin b))");
  ctx.defs[Code("b")] = X("(Cos c)");
  // A defined symbol is one level over its definition.
  EXPECT_EQ(Depth(X("(Add a 1)")), 7);
  EXPECT_EQ(NestingDepth(m, X("(Add a 1)"), nullptr, 1000), 2);
  // A cycle ends where a definition is met again.
  ctx.defs[Code("c")] = X("(Sin a)");
  EXPECT_EQ(Depth(X("a")), 8);
}

TEST_F(Nesting, CheckNestingThrowsTheEngineFailure) {
  const Expr fits = Nest(kNestingBudget, X("x"));
  EXPECT_NO_THROW(CheckNesting(ctx, fits, false));
  const Expr deep = m.Sin(fits);
  try {
    CheckNesting(ctx, deep, false);
    ADD_FAILURE() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(e.Type, ErrorType::RecursionTooDeep);
  }
}

TEST(EvaluationThread, RunsOnALargeStackAndPassesResultsAndFailuresBack) {
  // Far more than a default thread's 8 MiB would hold.
  const auto recurse = [](auto& self, int n) -> int {
    volatile char frame[1024];
    frame[0] = static_cast<char>(n);
    return n == 0 ? frame[0] : 1 + self(self, n - 1);
  };
  EXPECT_EQ(OnEvaluationThread([&] { return recurse(recurse, 50000); }), 50000);
  EXPECT_THROW(OnEvaluationThread([]() -> int { throw Error(ErrorType::ZeroToZero); }), Error);
  EXPECT_THROW(RunOnEvaluationThread([] { throw std::runtime_error("x"); }), std::runtime_error);
  const std::thread::id caller = std::this_thread::get_id();
  EXPECT_NE(OnEvaluationThread([] { return std::this_thread::get_id(); }), caller);
}

TEST(EvaluationThread, KeptThreadsServeCallersAtOnceAndAfterAFork) {
  // Callers at the same time each get a thread of their own: four functions
  // that wait for one another all finish.
  std::atomic<int> started{0};
  std::vector<std::thread> callers;
  std::vector<std::thread::id> ran(6);
  for (int i = 0; i < 6; ++i) {
    callers.emplace_back([&, i] {
      ran[i] = OnEvaluationThread([&] {
        ++started;
        while (started.load() < 6) std::this_thread::yield();
        return std::this_thread::get_id();
      });
    });
  }
  for (std::thread& t : callers) t.join();
  for (int i = 0; i < 6; ++i) {
    for (int j = i + 1; j < 6; ++j) EXPECT_NE(ran[i], ran[j]);
  }
  // A deep recursion on a kept thread, then a shallow call, then a forked
  // child (which has none of the kept threads) evaluating too.
  const auto recurse = [](auto& self, int n) -> int {
    volatile char frame[1024];
    frame[0] = static_cast<char>(n);
    return n == 0 ? frame[0] : 1 + self(self, n - 1);
  };
  EXPECT_EQ(OnEvaluationThread([&] { return recurse(recurse, 100000); }), 100000);
  EXPECT_EQ(OnEvaluationThread([] { return 7; }), 7);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(OnEvaluationThread([&] { return recurse(recurse, 1000); }) == 1000 ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace ng::testing
