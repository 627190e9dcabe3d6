// Passes of an evaluator with real threads: what each publishes, the lock,
// the time limit, cancellation, and what the cache keeps between passes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "df/text.h"
#include "ng/units/unit.h"
#include "pass_fixture.h"

namespace ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Keeps only the lines that tell what happened to each Element, so an exact ElementsAre list does
// not depend on how much memory a pass used. The memory text is dropped wherever " memory: "
// occurs in a line, the compaction line only where it begins one: rfind with position 0 can match
// nowhere but at the start. Other lines pass, such as "[2] error: 3\n".
std::vector<std::string> passTags(const std::vector<std::string>& trace) {
  std::vector<std::string> out;
  for (const std::string& line : trace) {
    if (line.find(" memory: ") == std::string::npos && line.rfind("memory shrinked", 0) != 0)
      out.push_back(line);
  }
  return out;
}

// Even with nothing to evaluate a pass publishes its first Response and completes, so a listener
// always hears from it.
TEST_F(PassTest, AnEmptyListGivesOneEmptyResponse) {
  const auto r = RunPass({});
  ASSERT_EQ(r->responses.size(), 1u);
  EXPECT_TRUE(r->responses[0]->Empty());
  EXPECT_EQ(r->completions, 1);
}

// Four of the five lines compile, so the count is 1 first Response + 4 evaluations = 5. The blank
// in the fourth line is answered in the first Response already and adds none of its own, though
// its Error1 line keeps its place in the trace.
TEST_F(PassTest, FirstResponseThenOneAfterEachElement) {
  const auto list = Sheet({"(= x 2)", "(+ x 1)", "(/ 1 3)", "(+ x ?)", "(/ 2 6)"});
  const auto r = RunPass(list);
  // The first Response: the compile error and three loading entries.
  ASSERT_EQ(r->responses.size(), 5u);
  EXPECT_EQ(Answer(r->responses[0], list[0]), "loading");
  EXPECT_EQ(Answer(r->responses[0], list[3]), "［エラー］ 空欄があります");
  // After the first evaluation only the first line has changed; the second is still loading, which
  // shows that answers are published one at a time.
  EXPECT_EQ(Answer(r->responses[1], list[1]), "loading");
  const ResponseP last = r->Last();
  EXPECT_EQ(Answer(last, list[0]), "2 | $2.0");
  EXPECT_EQ(Answer(last, list[1]), "3");
  EXPECT_EQ(Answer(last, list[2]), "(/ 1 3) | $0.3333333333333333333333333333333333");
  EXPECT_EQ(r->completions, 1);
  EXPECT_THAT(passTags(TraceLines()),
              ElementsAre("[1] Eval\n", "[2] Eval\n", "[3] Eval\n", "[4] Error1\n", "[5] Eval\n"));
  const ElementResponseP definition = *last->Lookup(list[0]);
  EXPECT_TRUE(definition->Flags.HasLHS);
  EXPECT_TRUE(definition->Flags.NumTrivial);
  // 1/3 only repeats its input; 2/6 does not.
  EXPECT_TRUE((*last->Lookup(list[2]))->Flags.SymEcho);
  EXPECT_FALSE((*last->Lookup(list[4]))->Flags.SymEcho);
}

// Sheet hands back the same Elements for the same texts, so the second pass meets the keys the
// first one left in the cache.
TEST_F(PassTest, AnUnchangedListIsAnsweredFromTheCache) {
  const auto list = Sheet({"(= x 2)", "(+ x 1)", "(+ x ?)"});
  const auto first = RunPass(list);
  ClearTrace();
  // RunPass has returned, so no worker is changing the counter while it is read here without the
  // gate's mutex.
  const int calls = gate.calls;
  const int deadlinesMade = deadlines.Made();
  const auto again = RunPass(Sheet({"(= x 2)", "(+ x 1)", "(+ x ?)"}));
  ASSERT_EQ(again->responses.size(), 1u);
  EXPECT_THAT(TraceLines(),
              ElementsAre("[1] CacheValid\n", "[2] CacheValid\n", "[3] CacheValid\n"));
  // No evaluation and no watchdog deadline.
  EXPECT_EQ(gate.calls, calls);
  EXPECT_EQ(deadlines.Made(), deadlinesMade);
  // The same answers, reused.
  for (const ElementP& e : list)
    EXPECT_EQ(*again->responses[0]->Lookup(e), *first->Last()->Lookup(e));
}

// The second line keeps its text and its Element, yet it must be evaluated again because x now
// comes from another definition: 5 + 1 = 6. The third uses only y and stays cached.
TEST_F(PassTest, AChangedDefinitionReevaluatesItsUsers) {
  RunPass(Sheet({"(= x 2)", "(+ x 1)", "(+ y 1)"}));
  ClearTrace();
  const auto list = Sheet({"(= x 5)", "(+ x 1)", "(+ y 1)"});
  const auto r = RunPass(list);
  EXPECT_THAT(passTags(TraceLines()), ElementsAre("[1] Eval\n", "[2] Eval\n", "[3] CacheValid\n"));
  EXPECT_EQ(Answer(r->Last(), list[1]), "6");
}

// y + (- y) simplifies to 0, so the definition fails with a division by zero. The next line still
// gets an answer, with x left as a plain symbol.
TEST_F(PassTest, AFailedDefinitionLeavesItsVariableUndefined) {
  const auto list = Sheet({"(= x (/ 1 (+ y (- y))))", "(+ x 1)"});
  const auto r = RunPass(list);
  EXPECT_THAT(Answer(r->Last(), list[0]), HasSubstr("０での割り算"));
  EXPECT_EQ(Answer(r->Last(), list[1]), "(+ 1 x)");
}

// The first definition of x stands and is evaluated; the repeated one and the one that refers to
// itself are answered without evaluation. They are traced as Error2, where a blank in a line gives
// Error1.
TEST_F(PassTest, DefinitionErrorsAreAnswered) {
  const auto list = Sheet({"(= x 2)", "(= x 3)", "(= y (+ y 1))"});
  const auto r = RunPass(list);
  EXPECT_EQ(Answer(r->Last(), list[1]),
            "［エラー］ 二重定義; ［備考］ 定義する変数は既に定義を持っています");
  EXPECT_EQ(Answer(r->Last(), list[2]),
            "［エラー］ 循環定義; ［備考］ 定義式には定義する変数そのものが含まれています");
  EXPECT_THAT(passTags(TraceLines()), ElementsAre("[1] Eval\n", "[2] Error2\n", "[3] Error2\n"));
}

TEST_F(PassTest, NoTimeLimitNoDeadline) {
  for (const std::int32_t limit : {0, -1}) {
    timeLimit->store(limit);
    const int made = deadlines.Made();
    RunPass({Sheet({"(/ 1 7)"})});
    EXPECT_EQ(deadlines.Made(), made) << limit;
    // Makes Sheet forget the last texts, so the next round gets a new Element for the same line.
    // With the old one the pass would be answered from the cache, which makes no deadline whatever
    // the limit is.
    Sheet({});
  }
}

// The first line is cached beforehand and never reaches the gate. The five others do, so the third
// call is (/ 1 4), list[3]. Answers finished before the expiry are kept; the line being evaluated
// and the two not yet begun all become timeouts.
TEST_F(PassTest, TheTimeLimitExpiringOnTheThirdOfFive) {
  RunPass(Sheet({"(+ y 1)"}));
  const auto list = Sheet({"(+ y 1)", "(/ 1 2)", "(/ 1 3)", "(/ 1 4)", "(/ 1 5)", "(/ 1 6)"});
  int seen = 0;
  gate.holds = [&](const evalInput&) { return ++seen == 3; };
  // Without this the held evaluation could finish between Open and the watchdog's cancellation,
  // and list[3] would sometimes get a real answer.
  gate.untilCancelled = true;
  runningPass* p = Start(evaluator, list);
  gate.WaitUntilHeld();
  deadlines.Expire();
  gate.Open();
  p->Join();
  const ResponseP last = p->record->Last();
  EXPECT_EQ(Answer(last, list[0]), "(+ 1 y)");  // from the cache
  EXPECT_EQ(Answer(last, list[1]), "(/ 1 2) | $0.5");
  EXPECT_EQ(Answer(last, list[2]), "(/ 1 3) | $0.3333333333333333333333333333333333");
  for (int k = 3; k < 6; ++k) EXPECT_EQ(Answer(last, list[k]), "［エラー］ タイムアウト") << k;
  EXPECT_EQ(p->record->completions, 1);
}

// The first pass sits in its evaluation with the evaluator's lock, so the second can get no
// further than waiting for it. A pass cancelled there neither publishes nor completes, unlike one
// cancelled after it took the lock.
TEST_F(PassTest, ACancelWhileWaitingForTheLockEvaluatesNothing) {
  const auto held = Sheet({"(/ 1 3)"});
  gate.holds = [](const evalInput&) { return true; };
  runningPass* first = Start(evaluator, held);
  gate.WaitUntilHeld();
  runningPass* second = Start(evaluator, Sheet({"(/ 1 3)", "(/ 2 3)"}));
  second->cancel.request_stop();
  // The first pass is still held here, so this join returns only if the cancellation itself wakes
  // the waiting pass.
  second->Join();
  EXPECT_TRUE(second->record->responses.empty());
  EXPECT_EQ(second->record->completions, 0);
  gate.holds = nullptr;
  gate.Open();
  first->Join();
  EXPECT_EQ(first->record->completions, 1);
}

TEST_F(PassTest, ACancelMidElementLeavesItDueForTheNextPass) {
  const auto list = Sheet({"(/ 1 3)", "(/ 1 4)"});
  gate.holds = [](const evalInput&) { return true; };
  gate.untilCancelled = true;
  runningPass* p = Start(evaluator, list);
  gate.WaitUntilHeld();
  p->cancel.request_stop();
  // Cleared before the gate opens, so neither the rest of this pass nor the next one is held
  // again.
  gate.holds = nullptr;
  gate.Open();
  p->Join();
  gate.untilCancelled = false;
  // Only the first Response: no answer for the Element, the pass completed.
  ASSERT_EQ(p->record->responses.size(), 1u);
  EXPECT_EQ(p->record->completions, 1);
  // The lock is free and the Elements are evaluated next time.
  ClearTrace();
  const auto r = RunPass(list);
  EXPECT_THAT(passTags(TraceLines()), ElementsAre("[1] Eval\n", "[2] Eval\n"));
  EXPECT_EQ(Answer(r->Last(), list[0]), "(/ 1 3) | $0.3333333333333333333333333333333333");
}

// Both evaluators share the fixture's gate, so the predicate picks by tree type: the fraction
// waits, the sum passes. Joining b while a is still held would hang if the two shared a lock.
TEST_F(PassTest, TwoEvaluatorsAtOnce) {
  const std::shared_ptr<Evaluator> other = NewEvaluator();
  gate.holds = [](const evalInput& in) { return in.tree->type == ExprType::Fraction; };
  const auto list = Sheet({"(/ 1 3)"});
  runningPass* a = Start(evaluator, list);
  gate.WaitUntilHeld();
  // The other evaluator is not held by the first one's lock.
  runningPass* b = Start(other, Sheet({"(+ y 2)"}));
  b->Join();
  EXPECT_EQ(b->record->completions, 1);
  gate.Open();
  a->Join();
  EXPECT_EQ(a->record->completions, 1);
}

// The weak pointer watches without owning. After the reset only the running pass keeps the
// evaluator alive, and once its thread is joined that last reference must be gone.
TEST_F(PassTest, ADroppedEvaluatorLivesUntilItsPassHasCleanedUp) {
  std::weak_ptr<Evaluator> weak = evaluator;
  gate.holds = [](const evalInput&) { return true; };
  runningPass* p = Start(evaluator, Sheet({"(/ 1 3)"}));
  gate.WaitUntilHeld();
  evaluator.reset();
  EXPECT_FALSE(weak.expired());
  gate.Open();
  p->Join();
  EXPECT_TRUE(weak.expired());
}

TEST_F(PassTest, RandomCancelsOverASheet) {
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) lines.push_back("(/ " + std::to_string(i + 1) + " 7)");
  // The fixed seed repeats the same edits and pauses in each run; only the scheduling of the
  // threads varies.
  std::mt19937 random(12345);
  std::deque<runningPass*> inFlight;
  std::vector<runningPass*> all;
  for (int i = 0; i < 1000; ++i) {
    // A changed line each time, as typing does.
    lines[random() % 20] = "(/ " + std::to_string(random() % 1000) + " 7)";
    runningPass* p = Start(evaluator, Sheet(lines));
    all.push_back(p);
    inFlight.push_back(p);
    // A pause of 0 to 299 microseconds lets the cancellations land at different stages: waiting
    // for the lock, compiling or evaluating.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
    // A newer list cancels the one before.
    if (inFlight.size() > 1) inFlight[inFlight.size() - 2]->cancel.request_stop();
    // Leaves at most three passes unjoined, which bounds the number of threads. The oldest of four
    // was cancelled in an earlier round, so joining it is short.
    while (inFlight.size() > 3) {
      inFlight.front()->Join();
      inFlight.pop_front();
    }
  }
  for (runningPass* p : inFlight) p->Join();
  for (runningPass* p : all) {
    const std::lock_guard lock(p->record->mutex);
    // A pass that took the lock completes once; one that did not publishes
    // nothing.
    EXPECT_LE(p->record->completions, 1);
    if (p->record->completions == 0) {
      EXPECT_TRUE(p->record->responses.empty());
    }
  }
  // The last pass has no successor to cancel it, so it must complete.
  EXPECT_EQ(all.back()->record->completions, 1);
}

TEST_F(PassTest, ANumericValueThatIsNotANumberShowsNotAvailable) {
  // Stands in for the engine and returns the input's own formula as the exact result, so only the
  // numeric part, a NaN with imaginary part 0, is under test.
  gate.instead = [](const evalInput& in, ng::MemoryContext&) {
    result r;
    r.type = kResultSym | kResultNum;
    r.sym = {in.formula};
    // ∞ − ∞ without any exception flag.
    r.num.push_back(
        ng::Numeric::Scalar(ng::EmptyUnit(), {df::Complex{df::NaN(), df::MustLoad("0")}}));
    return std::make_shared<const result>(std::move(r));
  };
  const auto list = Sheet({"(+ y 1)"});
  EXPECT_EQ(Answer(RunPass(list)->Last(), list[0]), "(+ 1 y) | N/A");
}

TEST_F(PassTest, AResultTooLargeToShowFailsItsLine) {
  // A result of a few dozen shared cells that is 2^22 nodes as a tree, as a
  // chain of definitions each using the one before twice makes.
  gate.instead = [](const evalInput& in, ng::MemoryContext& run) {
    ng::Expr e = in.formula;
    // Each step uses the previous expression as both base and exponent: 2 copies of the formula
    // after the first step, 4 after the second, 2^22 = 4,194,304 after the last, while the arena
    // gains only a little per step.
    for (int k = 0; k < 22; ++k) e = run->Pow(e, e);
    result r;
    r.type = kResultSym;
    r.sym = {e};
    return std::make_shared<const result>(std::move(r));
  };
  const auto list = Sheet({"(+ y 1)"});
  const auto r = RunPass(list);
  EXPECT_EQ(Answer(r->Last(), list[0]),
            "［エラー］ 計算中に項の個数または因数の個数が上限オーバー");
  EXPECT_THAT(TraceLines(), ::testing::Contains("[1] error: 1\n"));
}

TEST_F(PassTest, AnArenaThatRunsOutWhileCompilingFailsThatLineOnly) {
  std::string wide = "(+";
  for (int i = 0; i < 6000; ++i) wide += " y";
  wide += ")";
  evaluatorHooks hooks;
  // The 6000 terms of the wide line cannot fit in 4096 cells, while the short lines before and
  // after it can. The third answer shows that the arena is usable again after the failure.
  hooks.cellLimit = 4096;
  hooks.trace = [](std::string_view) {};
  evaluator = std::make_shared<Evaluator>(cpCfg, symCfg, opt, timeLimit, hooks);
  const auto list = Sheet({"(/ 1 3)", wide, "(/ 1 4)"});
  const auto r = RunPass(list);
  EXPECT_EQ(r->completions, 1);
  EXPECT_EQ(Answer(r->Last(), list[1]), "［エラー］ 計算に必要なメモリが上限オーバー");
  EXPECT_EQ(Answer(r->Last(), list[2]), "(/ 1 4) | $0.25");
}

TEST_F(PassTest, CompactionKeepsWhatLaterAnswersAreBuiltFrom) {
  // The derivative leaves most of the arena garbage, so the pass compacts.
  const auto list =
      Sheet({"(= a $2.0)", "(+ a (/ 1 (+ y (- y))))", "(diff y 6 (/ (sin : y) (+ y 1)))"});
  const auto first = RunPass(list);
  const std::string failure = Answer(first->Last(), list[1]);
  // The message quotes expressions that live in the arena, so it depends on their being moved
  // correctly by the compaction checked next.
  EXPECT_THAT(failure, HasSubstr("０での割り算"));
  EXPECT_THAT(TraceLines(), ::testing::Contains(::testing::StartsWith("memory shrinked: ")));

  // A numeric-only definition changed: the failed exact stage is shown again
  // from its quoted expressions, which moved.
  ClearTrace();
  const auto second =
      RunPass(Sheet({"(= a $3.0)", "(+ a (/ 1 (+ y (- y))))", "(diff y 6 (/ (sin : y) (+ y 1)))"}));
  // The third line does not use a and stays cached. The error line of the second comes after all
  // three tags.
  EXPECT_THAT(passTags(TraceLines()),
              ElementsAre("[1] Eval\n", "[2] Eval\n", "[3] CacheValid\n", "[2] error: 3\n"));
  EXPECT_EQ(Answer(second->Last(), list[1]), failure);
  EXPECT_EQ(Answer(second->Last(), list[2]), Answer(first->Last(), list[2]));
}

}  // namespace
}  // namespace ui::testing
