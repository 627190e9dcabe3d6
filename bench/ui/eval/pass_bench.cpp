// The evaluation service end to end: a keystroke's line through typed input
// and a pass to its last Response on the loop, a sheet evaluated again after
// its first definition changed, a pass answered entirely from the cache,
// and how soon a cancelled pass ends.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ng/text/sexpr.h"
#include "sheet_session.h"
#include "text_element.h"
#include "ui/eval/cancel_workloads.h"
#include "ui/eval/eval_pass.h"
#include "ui/expr/expr_text.h"

namespace {

// The sheet starts with ten lines, the definition and k = 2 to 10, so the timed line becomes
// number 11. Deleting it while the clock is paused gives every iteration the same ten lines to
// start from.
void BM_KeystrokeToResult(benchmark::State& state) {
  sheet_eval::Session session;
  session.Answer("a = 2");
  for (int k = 2; k <= 10; ++k)
    session.Answer("a x^" + std::to_string(k) + " + " + std::to_string(k));
  for (auto _ : state) {
    benchmark::DoNotOptimize(session.Answer("1/3+1/6"));
    state.PauseTiming();
    session.Answer("\\delete 11");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KeystrokeToResult)->Unit(benchmark::kMicrosecond);

// 50 lines depending on line 1; its value changes at every step. Argument 0:
// an exact definition (everything again); 1: a decimal one (only the
// numeric parts again).
void BM_SheetReeval50(benchmark::State& state) {
  const bool decimal = state.range(0) == 1;
  sheet_eval::Session session;
  session.Answer(decimal ? "a = 2.0" : "a = 2");
  // Odd k gives a line such as a x + 3, even k one such as a^2 + 4 a, so both forms use a.
  for (int k = 2; k <= 50; ++k)
    session.Answer(k % 2 ? "a x + " + std::to_string(k) : "a^2 + " + std::to_string(k) + " a");
  int step = 0;
  for (auto _ : state) {
    // The remainder is taken before the sum, so the value alternates between 2 and 3 and two
    // successive iterations never write the same one. The decimal case appends .0 to it, giving
    // 2.0 and 3.0.
    const std::string value = std::to_string(2 + step++ % 2);
    benchmark::DoNotOptimize(session.Answer("\\edit 1 a = " + value + (decimal ? ".0" : "")));
  }
  state.SetLabel(decimal ? "numeric-only definition" : "exact definition");
}
BENCHMARK(BM_SheetReeval50)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

std::shared_ptr<ui::Evaluator> evaluator(ui::evaluatorHooks hooks = {}) {
  auto cpCfg = std::make_shared<ui::CompilerConfig>();
  cpCfg->ImagUnit.assign(1, 'i');
  auto symCfg = std::make_shared<ng::SymbolConfig>();
  ng::ReadDeclarations("(DefaultRange real) (DefaultMatrixRange (Matrix complex 3 3))", *symCfg);
  symCfg->MatrixPrefix = "mat";
  auto opt = std::make_shared<ng::Options>();
  opt->NumericIntegralEnabled = true;
  opt->ExpandPolicy = 2;
  // A caller's own trace is kept; without one, an empty function takes the trace text and drops
  // it.
  if (!hooks.trace) hooks.trace = [](std::string_view) {};
  return std::make_shared<ui::Evaluator>(cpCfg, symCfg, opt,
                                         std::make_shared<std::atomic<std::int32_t>>(-1), hooks);
}

using bench_ui::TextElement;

void BM_PassAllCached500(benchmark::State& state) {
  const std::shared_ptr<ui::Evaluator> e = evaluator();
  std::vector<ui::ElementP> list = {TextElement("(= a 2)")};
  for (int k = 1; k < 500; ++k) list.push_back(TextElement("(+ (* a x) " + std::to_string(k) + ")"));
  // No stop is requested on this source, so no pass in this benchmark is cancelled.
  std::stop_source never;
  const ui::passPublisher quiet{[](ui::ResponseP) {}, [] {}, never.get_token()};
  // This untimed pass fills the cache. The timed ones use the same evaluator and the same element
  // pointers.
  e->Pass(list, quiet);
  for (auto _ : state) e->Pass(list, quiet);
}
BENCHMARK(BM_PassAllCached500)->Unit(benchmark::kMicrosecond);

// From the cancellation to the pass's completion, while the workload's line
// is being evaluated.
void BM_CancelLatency(benchmark::State& state) {
  const ui::cancelWorkload w = ui::CancelWorkloads()[static_cast<std::size_t>(state.range(0))];
  std::vector<ui::ElementP> list;
  for (const std::string& line : w.lines) list.push_back(TextElement(line));
  const std::size_t at = w.cancelAt;
  // Each iteration makes a new evaluator, so no answer from an earlier iteration can stand in for
  // the evaluation that is to be cancelled.
  for (auto _ : state) {
    std::atomic<bool> started = false;
    ui::evaluatorHooks hooks;
    const ui::ExprP target = list[at]->Expr;
    // Runs on the worker thread, hence the atomic flag. The tree is compared by pointer, so lines
    // evaluated before the target do not set it, and the real evaluation follows either way.
    hooks.evaluate = [&](const ui::evalInput& in, ng::MemoryContext& run) {
      if (in.tree == target) started = true;
      return ui::eval(in, run);
    };
    const std::shared_ptr<ui::Evaluator> e = evaluator(hooks);
    std::mutex m;
    std::condition_variable cv;
    bool completed = false;
    std::stop_source cancel;
    const ui::passPublisher pub{[](ui::ResponseP) {},
                                [&] {
                                  {
                                    // The flag changes under the mutex that the waiting thread
                                    // holds while testing it, so a completion that comes before
                                    // the wait is still seen.
                                    const std::lock_guard lock(m);
                                    completed = true;
                                  }
                                  cv.notify_all();
                                },
                                cancel.get_token()};
    std::thread worker([&] { e->Pass(list, pub); });
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The flag is raised just before ui::eval is called; this pause lets the evaluation get under
    // way before it is cancelled.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto t0 = std::chrono::steady_clock::now();
    cancel.request_stop();
    {
      std::unique_lock lock(m);
      cv.wait(lock, [&] { return completed; });
    }
    const auto t1 = std::chrono::steady_clock::now();
    // Reports only the span from just before the stop request to the wake-up, in seconds. Building
    // the evaluator, starting the thread and the pause stay out of it.
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    // The worker uses this iteration's locals by reference, so it must end before they are
    // destroyed.
    worker.join();
  }
  state.SetLabel(w.name);
}
// The arguments 0 to 3 index CancelWorkloads(), which needs at least four entries. The fixed count
// of five matters because the untimed start of each iteration would otherwise be repeated until
// enough manual time had added up.
BENCHMARK(BM_CancelLatency)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
