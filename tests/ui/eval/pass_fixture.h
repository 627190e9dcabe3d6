#pragma once
// Passes of a real evaluator on worker threads: each pass's Responses,
// completion and trace lines recorded; a deadline the test expires by hand;
// an evaluation seam that can hold an Element until the test lets it go.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ui/eval/eval_pass.h"

namespace ui::testing {

// What one pass published.
struct passRecord {
  std::mutex mutex;
  std::vector<ResponseP> responses;
  int completions = 0;

  ResponseP Last() {
    const std::lock_guard lock(mutex);
    return responses.empty() ? nullptr : responses.back();
  }
};

// A pass running on a thread of its own.
struct runningPass {
  std::shared_ptr<passRecord> record = std::make_shared<passRecord>();
  std::stop_source cancel;
  std::jthread thread;

  void Join() {
    if (thread.joinable()) thread.join();
  }
};

// Deadlines that expire only when the test says so.
struct manualDeadlines {
  struct state {
    std::mutex mutex;
    std::condition_variable_any changed;
    bool expired = false;
    int made = 0;
    int restarts = 0;
  };
  std::shared_ptr<state> s = std::make_shared<state>();

  deadlineFactory Factory();
  // Expires the deadline of the running pass.
  void Expire();
  int Made();
};

// Holds chosen Elements in the middle of their evaluation.
struct evaluationGate {
  std::mutex mutex;
  std::condition_variable_any changed;
  std::function<bool(const evalInput&)> holds;  // which inputs wait
  bool held = false;                            // one is waiting now
  bool open = false;
  // Once let go, a held evaluation waits until the watchdog has cancelled
  // its run (the test cancelled the pass or expired its deadline).
  bool untilCancelled = false;
  // Evaluates in place of the engine when set.
  std::function<resultP(const evalInput&, ng::MemoryContext&)> instead;
  int calls = 0;

  // Blocks the caller while it holds the input; then the real evaluation.
  resultP Evaluate(const evalInput& in, ng::MemoryContext& run);
  void WaitUntilHeld();
  void Open();
};

class PassTest : public ::testing::Test {
 protected:
  PassTest();
  ~PassTest() override;

  // A new evaluator with the fixture's hooks.
  std::shared_ptr<Evaluator> NewEvaluator();
  // The Elements of a sheet in the editor's text form, reusing those of the
  // last call for unchanged texts.
  std::vector<ElementP> Sheet(const std::vector<std::string>& lines);
  runningPass* Start(const std::shared_ptr<Evaluator>& e, std::vector<ElementP> list);
  // A pass run to its end.
  std::shared_ptr<passRecord> RunPass(const std::vector<ElementP>& list);

  // The plain text of an Element's answer in the last Response of the pass:
  // "loading", "cancelled", the message of an error, else the exact and
  // numeric results.
  static std::string Answer(const ResponseP& r, const ElementP& e);
  std::vector<std::string> TraceLines();
  void ClearTrace();

  std::shared_ptr<CompilerConfig> cpCfg;
  std::shared_ptr<ng::SymbolConfig> symCfg;
  std::shared_ptr<ng::Options> opt;
  std::shared_ptr<std::atomic<std::int32_t>> timeLimit;
  manualDeadlines deadlines;
  evaluationGate gate;
  std::shared_ptr<Evaluator> evaluator;

 private:
  std::mutex traceMutex_;
  std::vector<std::string> trace_;
  std::vector<std::unique_ptr<runningPass>> passes_;
  std::vector<ElementP> last_;
  std::vector<std::string> lastTexts_;
};

}  // namespace ui::testing
