// Workloads of seconds stop when their pass is cancelled or its time runs
// out. Only liveness is checked here; the latency is measured by the
// benchmarks.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "pass_fixture.h"
#include "ui/eval/cancel_workloads.h"

namespace ui::testing {
namespace {

class CancelTest : public PassTest {
 protected:
  CancelTest() {
    opt->NumericIntegralEnabled = true;
    opt->ExpandPolicy = 2;
    evaluator = NewEvaluator();
  }
};

TEST_F(CancelTest, EveryWorkloadStopsWhenCancelled) {
  for (const cancelWorkload& w : CancelWorkloads()) {
    const std::vector<ElementP> list = Sheet(w.lines);
    const ExprP target = list[w.cancelAt]->Expr;
    gate.holds = [target](const evalInput& in) { return in.tree == target; };
    runningPass* p = Start(evaluator, list);
    gate.WaitUntilHeld();
    gate.holds = nullptr;
    gate.Open();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    p->cancel.request_stop();
    p->Join();
    EXPECT_EQ(p->record->completions, 1) << w.name;
    // Still running when cancelled: the line got no answer.
    EXPECT_EQ(Answer(p->record->Last(), list[w.cancelAt]), "loading") << w.name;
  }
}

TEST_F(CancelTest, ATimeOutEndsTheRunningEvaluation) {
  evaluatorHooks hooks;
  hooks.trace = [](std::string_view) {};
  timeLimit->store(200);
  const auto steady = std::make_shared<Evaluator>(cpCfg, symCfg, opt, timeLimit, hooks);
  for (const cancelWorkload& w : CancelWorkloads()) {
    if (!w.slow) continue;
    const std::vector<ElementP> list = Sheet({w.lines.back()});
    runningPass* p = Start(steady, list);
    p->Join();
    EXPECT_EQ(Answer(p->record->Last(), list[0]), "［エラー］ タイムアウト") << w.name;
  }
}

}  // namespace
}  // namespace ui::testing
