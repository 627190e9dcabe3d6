// The evaluation service of a document on virtual time: the real evaluator
// on its real worker threads, Responses delivered through a fake GUI loop
// whose timers run the 200 ms hold and the 5 ms debounce, an evaluation
// gate holding chosen Elements where a test needs a slow pass, and every
// value the result State takes recorded with its time.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "pass_fixture.h"
#include "qt/fake_gui_loop.h"
#include "qt/gui_tasks.h"
#include "qt/toolkit.h"
#include "qt/multi_state.h"
#include "qt/state.h"
#include "rx/spawn.h"
#include "rx/subject.h"
#include "ui/compile/compile_fixture.h"
#include "ui/eval/eval_pipeline.h"
#include "ui/expr/expr_text.h"

namespace ui::testing {
namespace {

struct shownValue {
  std::int64_t at;
  ResponseP response;
};

class PipelineTest : public PassTest {
 protected:
  PipelineTest() {
    requests = qt::UseMultiState<RequestP>(doc.pkg);
    sheet = qt::UsePartialState<RequestP>(requests, std::make_shared<const Request>(), doc.pkg);
    compilerConfig = qt::UseState<CompilerConfigP>(cpCfg, {}, doc.pkg);
    symbolConfig = qt::UseState<SymbolConfigP>(symCfg, {}, doc.pkg);
    options = qt::UseState<OptionsP>(opt, {}, doc.pkg);
  }

  ~PipelineTest() override {
    doc.dispose();
    EXPECT_EQ(loop.TimerCount(), 0u) << "a timer outlived the document";
    gate.Open();
    rx::JoinTasks();
    loop.RunTasks();
  }

  void Start(const std::vector<std::string>& lines) {
    Show(lines);
    evaluatorHooks hooks;
    hooks.trace = [this](std::string_view line) {
      const std::lock_guard lock(traceMutex);
      trace.emplace_back(line);
    };
    hooks.deadlines = deadlines.Factory();
    hooks.evaluate = [this](const evalInput& in, ng::MemoryContext& run) {
      return gate.Evaluate(in, run);
    };
    result = Eval(requests, doc.pkg, compilerConfig, symbolConfig, options, timeLimit,
                  cancel.Observe(), refresh.Observe(), hooks);
    initial = result.Val();
    result.OnTxnFinish(doc.pkg, [this] { shown.push_back({loop.Now(), result.Val()}); });
  }

  // The worksheet's Request becomes these lines.
  void Show(const std::vector<std::string>& lines) {
    elements = Sheet(lines);
    sheet.Set(std::make_shared<const Request>(Request{elements}));
  }

  // Holds the first evaluation of a line of that text.
  void HoldOnce(const std::string& text) {
    ASSERT_EQ(exprS(Parse(text)), text);
    const std::lock_guard lock(gate.mutex);
    gate.holds = [text, done = std::make_shared<bool>(false)](const evalInput& in) {
      if (*done || exprS(in.tree) != text) return false;
      *done = true;
      return true;
    };
  }

  // Every pass run to its end and what it posted delivered; no time passes.
  void Settle() {
    rx::JoinTasks();
    loop.RunTasks();
  }

  std::string Last(std::size_t i) { return Answer(shown.back().response, elements[i]); }

  std::vector<std::string> Trace() {
    const std::lock_guard lock(traceMutex);
    return trace;
  }
  void ClearTrace() {
    const std::lock_guard lock(traceMutex);
    trace.clear();
  }
  int Calls() {
    const std::lock_guard lock(gate.mutex);
    return gate.calls;
  }

  qttest::FakeGuiLoop loop;
  qt::CreatedPkg doc = qt::CreatePkg();
  qt::MultiState<RequestP> requests;
  qt::State<RequestP> sheet;
  qt::State<CompilerConfigP> compilerConfig;
  qt::State<SymbolConfigP> symbolConfig;
  qt::State<OptionsP> options;
  rx::Subject<rx::EmptyValue> cancel = rx::CreateSubject<rx::EmptyValue>(0);
  rx::Subject<rx::EmptyValue> refresh = rx::CreateSubject<rx::EmptyValue>(0);
  qt::State<ResponseP> result;
  ResponseP initial;
  std::vector<ElementP> elements;
  std::vector<shownValue> shown;
  std::mutex traceMutex;
  std::vector<std::string> trace;
};

bool anyLoading(const std::vector<shownValue>& values) {
  for (const shownValue& v : values)
    if (hasLoading(*v.response)) return true;
  return false;
}

TEST_F(PipelineTest, AQuickPassShowsNoLoadingState) {
  Start({"(+ 1 2)", "(* 2 3)"});
  ASSERT_NE(initial, nullptr);
  EXPECT_TRUE(initial->Empty());
  Settle();
  EXPECT_TRUE(shown.empty());
  loop.Advance(4);
  EXPECT_TRUE(shown.empty());
  loop.Advance(1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].at, 5);
  EXPECT_EQ(Last(0), "3");
  EXPECT_EQ(Last(1), "6");

  // An equal list starts a pass answered from the cache, shown 5 ms later.
  ClearTrace();
  sheet.Set(sheet.Val());
  Settle();
  loop.Advance(5);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].at, 10);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"[1] CacheValid\n", "[2] CacheValid\n"}));
  EXPECT_FALSE(anyLoading(shown));
}

TEST_F(PipelineTest, ASlowPassShowsItsFirstResponseAfterTheHold) {
  HoldOnce("(+ 1 2)");
  Start({"(+ 1 2)", "(* 2 3)"});
  gate.WaitUntilHeld();
  loop.RunTasks();
  loop.Advance(204);
  EXPECT_TRUE(shown.empty());
  loop.Advance(1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].at, 205);
  EXPECT_EQ(Last(0), "loading");
  EXPECT_EQ(Last(1), "loading");

  // The rest comes in a burst: one Response 5 ms later.
  gate.Open();
  Settle();
  loop.Advance(5);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].at, 210);
  EXPECT_EQ(Last(0), "3");
  EXPECT_EQ(Last(1), "6");
  loop.Advance(500);
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(PipelineTest, ALineChangedWithinTheHoldDropsTheHeldResponse) {
  Start({"(+ 1 2)"});
  Settle();
  loop.Advance(5);
  ASSERT_EQ(shown.size(), 1u);

  HoldOnce("(* 2 3)");
  Show({"(+ 1 2)", "(* 2 3)"});
  gate.WaitUntilHeld();
  loop.RunTasks();
  loop.Advance(100);
  Show({"(+ 1 2)", "(* 4 5)"});
  gate.Open();
  Settle();
  loop.Advance(500);
  EXPECT_FALSE(anyLoading(shown));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(Last(0), "3");
  EXPECT_EQ(Last(1), "20");
}

TEST_F(PipelineTest, CancelWhileThePassWaitsForTheLock) {
  Start({"(+ 1 2)"});
  Settle();
  loop.Advance(5);
  const int before = Calls();

  // A pass held in its evaluation keeps the evaluator's lock; its first
  // Response is shown after the hold.
  HoldOnce("(* 2 3)");
  Show({"(+ 1 2)", "(* 2 3)"});
  gate.WaitUntilHeld();
  loop.RunTasks();
  loop.Advance(205);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(Last(0), "3");
  EXPECT_EQ(Last(1), "loading");

  // A newer list: its pass waits for the lock; the user cancels it.
  Show({"(+ 1 2)", "(* 2 3)", "(* 5 7)"});
  cancel.Null();
  loop.Advance(5);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(Last(0), "3");
  EXPECT_EQ(Last(1), "cancelled");
  EXPECT_EQ(Last(2), "cancelled");

  gate.Open();
  Settle();
  loop.Advance(500);
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(Calls(), before + 1) << "only the held evaluation ran";
}

TEST_F(PipelineTest, CancelAfterCompletionDoesNothing) {
  Start({"(+ 1 2)", "(* 2 3)"});
  Settle();
  cancel.Null();  // the last Response is still being debounced
  loop.Advance(5);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(Last(1), "6");
  cancel.Null();
  loop.Advance(500);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(PipelineTest, RefreshStartsAgainFromTheEmptyResponse) {
  Start({"(= a 2)", "(+ a 1)"});
  Settle();
  loop.Advance(5);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(Last(1), "3");
  const int before = Calls();
  ClearTrace();

  refresh.Null();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].response, initial);
  Settle();
  loop.Advance(5);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(Last(1), "3");
  EXPECT_EQ(Calls(), before + 2);
  const std::vector<std::string> t = Trace();
  ASSERT_GE(t.size(), 2u);
  EXPECT_EQ(t[0], "[1] Eval\n");
  EXPECT_EQ(t[1], "[2] Eval\n");
}

TEST_F(PipelineTest, ASettingsChangeMidPassStartsAFreshEvaluator) {
  HoldOnce("(+ 1 2)");
  Start({"(+ 1 2)", "(* 2 3)"});
  gate.WaitUntilHeld();
  loop.RunTasks();
  loop.Advance(100);

  options.Set(std::make_shared<const ng::Options>(*opt));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].response, initial);
  // The fresh evaluator's pass runs while the old one is still held.
  while (shown.size() < 2) {
    loop.WaitAndRunTasks();
    loop.Advance(5);
  }
  EXPECT_EQ(Last(0), "3");
  EXPECT_EQ(Last(1), "6");
  EXPECT_FALSE(anyLoading(shown));

  // The old pass winds down; nothing of it is shown.
  gate.Open();
  Settle();
  loop.Advance(500);
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(PipelineTest, CancelInsideTheHoldShowsDependantsCancelled) {
  Start({"(= a 2)", "(+ a 1)"});
  Settle();
  loop.Advance(5);
  ASSERT_EQ(Last(1), "3");

  // The definition changes; its pass is held in its evaluation.
  HoldOnce("(= a 5)");
  Show({"(= a 5)", "(+ a 1)"});
  gate.WaitUntilHeld();
  loop.RunTasks();
  loop.Advance(100);  // inside the hold
  cancel.Null();
  loop.Advance(5);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(Last(0), "cancelled");
  EXPECT_EQ(Last(1), "cancelled") << "not the value computed with the old definition";
  gate.Open();
  Settle();
  loop.Advance(500);
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(PipelineTest, DisposingTheDocumentEndsTheService) {
  HoldOnce("(+ 1 2)");
  Start({"(+ 1 2)", "(* 2 3)"});
  gate.WaitUntilHeld();
  loop.RunTasks();
  doc.dispose();
  EXPECT_EQ(loop.TimerCount(), 0u);
  gate.Open();
  Settle();  // the held pass ends: its run was cancelled
  loop.Advance(500);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Calls(), 1);
}

// The same service on the toolkit's own event loop and timers.
class PipelineOnToolkitTest : public PassTest {};

TEST_F(PipelineOnToolkitTest, AnswersReachTheStateThroughTheToolkitLoop) {
  const qt::CreatedPkg doc = qt::CreatePkg();
  const auto requests = qt::UseMultiState<RequestP>(doc.pkg);
  const std::vector<ElementP> lines = Sheet({"(= a 2)", "(* a 3)"});
  qt::UsePartialState<RequestP>(requests, std::make_shared<const Request>(Request{lines}), doc.pkg);
  const rx::Subject<rx::EmptyValue> never = rx::CreateSubject<rx::EmptyValue>(0);
  const qt::State<ResponseP> result =
      Eval(requests, doc.pkg, qt::UseState<CompilerConfigP>(cpCfg, {}, doc.pkg),
           qt::UseState<SymbolConfigP>(symCfg, {}, doc.pkg),
           qt::UseState<OptionsP>(opt, {}, doc.pkg), timeLimit, never.Observe(), never.Observe());
  std::vector<ResponseP> shown;
  result.OnTxnFinish(doc.pkg, [&] {
    shown.push_back(result.Val());
    if (result.Val()->Size() == 2 && !hasLoading(*result.Val())) qt::Exit(0);
  });
  const std::uint64_t watchdog = qt::StartTimer(30000, [] { qt::Exit(-1); });
  EXPECT_EQ(qt::Main(), 0);
  qt::StopTimer(watchdog);
  doc.dispose();
  rx::JoinTasks();
  // What the pass posted after the last answer runs before this.
  qt::Schedule([] { qt::Exit(0); });
  EXPECT_EQ(qt::Main(), 0);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(Answer(shown.back(), lines[1]), "6");
}

TEST(CancellationAnswer, LoadingAndMissingEntriesAreCancelled) {
  const auto line = [] { return std::make_shared<const Element>(); };
  const ElementP kept = line(), loading = line(), missing = line(), earlier = line();
  ElementResponse done;
  done.Status = ResponseStatus::Result;
  const auto answered = std::make_shared<const ElementResponse>(done);
  const auto from = std::make_shared<const Response>(Response()
                                                         .Inserted(kept, answered)
                                                         .Inserted(loading, LoadingResponse())
                                                         .Inserted(earlier, LoadingResponse()));
  const ResponseP r = cancellationAnswer(from, {kept, loading, missing});
  EXPECT_EQ(r->Size(), 4);
  EXPECT_EQ(r->Get(kept), answered);
  EXPECT_EQ(r->Get(loading)->Status, ResponseStatus::Cancelled);
  EXPECT_EQ(r->Get(missing)->Status, ResponseStatus::Cancelled);
  EXPECT_EQ(r->Get(earlier)->Status, ResponseStatus::Cancelled);
  EXPECT_EQ(from->Get(loading)->Status, ResponseStatus::Loading) << "the Response is never changed";
  EXPECT_EQ(cancellationAnswer(nullptr, {kept})->Get(kept)->Status, ResponseStatus::Cancelled);
}

}  // namespace
}  // namespace ui::testing
