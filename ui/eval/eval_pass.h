#pragma once
// An evaluator and its pass. The evaluator is what one configuration of a
// document keeps between evaluations: an arena, a symbol table, a cache
// entry per Element and the dependency record. A pass, run on a worker task
// for each new list of Elements, waits for the evaluator's lock, updates the
// cache (drops vanished Elements, compiles new ones), works out definitions
// and dirty levels, publishes a first Response, then evaluates what needs it
// in list order under the time limit, publishing a Response after each, and
// compacts the arena before it lets the next pass in. A watchdog task stops
// the engine on time-out or cancellation.
//
// Passes of one evaluator run one at a time; passes of different evaluators
// share nothing but the time limit and the engine's tables. An evaluator is
// owned by its stream and by its running pass, so a discarded one lives on
// until its last pass has cleaned up.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ng/run/options.h"
#include "ng/store/memory.h"
#include "ng/symbols/symbol_config.h"
#include "ng/symbols/symbol_context.h"
#include "rx/spawn.h"
#include "ui/compile/compiler_config.h"
#include "ui/eval/eval.h"
#include "ui/eval/eval_records.h"
#include "ui/eval/response.h"
#include "ui/eval/watchdog.h"

namespace ui {

// Where a pass sends its Responses (each posted to the GUI thread) and how
// it learns that nobody wants them any more.
struct passPublisher {
  std::function<void(ResponseP)> Next;
  std::function<void()> Complete;
  std::stop_token Cancel;
};

// What tests and tools replace; empty members take the defaults.
struct evaluatorHooks {
  // Each trace line whole, line break included; standard error by default.
  std::function<void(std::string_view line)> trace;
  // The time limit's deadlines; the steady clock by default.
  deadlineFactory deadlines;
  // Evaluates one Element; eval by default.
  std::function<resultP(const evalInput&, ng::MemoryContext&)> evaluate;
  // The arena's cell limit; 0 for the default.
  std::int64_t cellLimit = 0;
};

class Evaluator {
 public:
  // The time limit is read once per pass: milliseconds, 0 or less for none.
  Evaluator(std::shared_ptr<const CompilerConfig> cpCfg,
            std::shared_ptr<const ng::SymbolConfig> symCfg, std::shared_ptr<const ng::Options> opt,
            std::shared_ptr<const std::atomic<std::int32_t>> timeLimit, evaluatorHooks hooks = {});
  ~Evaluator();
  Evaluator(const Evaluator&) = delete;
  Evaluator& operator=(const Evaluator&) = delete;

  // One pass over the list, on the calling (worker) task; the work itself
  // runs on an evaluation thread. Returns after the clean-up.
  void Pass(const std::vector<ElementP>& list, const passPublisher& pub);

  // The arena's cell count (between passes).
  std::int32_t ArenaCells() const { return arena_.Length(); }

 private:
  struct passState;

  bool acquire(const std::stop_token& cancel);
  void release();
  void run(const std::vector<ElementP>& list, const passPublisher& pub);
  void updateCache(passState& p);
  void firstResponse(passState& p);
  void evaluateMarked(passState& p);
  ElementResponseP answer(passState& p, int v, const resultP& res);
  void feedDefinition(passState& p, int v, ng::MemoryContext& run);
  void compact();
  void trace(std::string_view line) const;

  // Declared first, destroyed last: every scope below lives on it.
  std::unique_ptr<ng::SymbolContext> symbols_;
  ng::Memory arena_;
  std::unique_ptr<ng::Scope> constScope_;
  ConstSymbolMap constMap_;
  ConstKeyMap constSymbols_;
  std::unordered_map<ElementP, cachedContent> cache_;
  dependencyState dependencies_;
  std::unique_ptr<ng::Scope> passScope_;

  const std::shared_ptr<const CompilerConfig> cpCfg_;
  const std::shared_ptr<const ng::SymbolConfig> symCfg_;
  const std::shared_ptr<const ng::Options> opt_;
  const std::shared_ptr<const std::atomic<std::int32_t>> timeLimit_;
  evaluatorHooks hooks_;

  // The one-slot lock.
  std::mutex lockMutex_;
  std::condition_variable_any lockFree_;
  bool locked_ = false;
};

// The pass of a new evaluator, as the producer of a spawned stream runs it;
// the function holds the evaluator, and so does each pass while it runs.
using passFunction =
    std::function<void(const std::vector<ElementP>&, const rx::SpawnPublisher<ResponseP>&)>;
passFunction evalQ(std::shared_ptr<const CompilerConfig> cpCfg,
                   std::shared_ptr<const ng::SymbolConfig> symCfg,
                   std::shared_ptr<const ng::Options> opt,
                   std::shared_ptr<const std::atomic<std::int32_t>> timeLimit,
                   evaluatorHooks hooks = {});

}  // namespace ui
