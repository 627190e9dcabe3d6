/*
 * Runs evaluator passes on their own threads while the test decides when deadlines expire and when
 * evaluations proceed. Start launches a pass whose publisher writes into a shared record; the
 * evaluator's hooks lead back to the fixture for trace lines, deadlines and the gate. State
 * touched from several threads is guarded by the mutex beside it. To stop at a known point, a test
 * starts a pass, waits until the gate holds it, acts, then opens the gate.
 */
#include "pass_fixture.h"

#include "ng/text/sexpr.h"
#include "ui/compile/compile_fixture.h"
#include "ui/expr/expr_text.h"

namespace ui::testing {

namespace {

// Deadlines from one factory share the state, so one Expire reaches them all, while an
// interruption concerns a single deadline.
class manualDeadline final : public passDeadline {
 public:
  explicit manualDeadline(std::shared_ptr<manualDeadlines::state> s) : s_(std::move(s)) {}
  void Restart() override {
    const std::lock_guard lock(s_->mutex);
    ++s_->restarts;
  }
  bool Wait(std::stop_token stop) override {
    std::unique_lock lock(s_->mutex);
    // Wakes on expiry, interruption or a stop request; interruption wins if expiry is set too.
    s_->changed.wait(lock, stop, [&] { return s_->expired || interrupted_; });
    return s_->expired && !interrupted_;
  }
  void Interrupt() override {
    {
      const std::lock_guard lock(s_->mutex);
      interrupted_ = true;
    }
    s_->changed.notify_all();
  }

 private:
  std::shared_ptr<manualDeadlines::state> s_;
  bool interrupted_ = false;  // under the state's mutex
};

}  // namespace

deadlineFactory manualDeadlines::Factory() {
  return [s = s](std::int32_t) {
    {
      const std::lock_guard lock(s->mutex);
      ++s->made;
      // A new deadline clears an earlier expiry, so call Expire only after the deadline has been
      // made.
      s->expired = false;
    }
    return std::make_unique<manualDeadline>(s);
  };
}

void manualDeadlines::Expire() {
  {
    const std::lock_guard lock(s->mutex);
    s->expired = true;
  }
  s->changed.notify_all();
}

int manualDeadlines::Made() {
  const std::lock_guard lock(s->mutex);
  return s->made;
}

// Holds matching calls until Open, then evaluates outside the lock.
resultP evaluationGate::Evaluate(const evalInput& in, ng::MemoryContext& run) {
  bool waitForCancel = false;
  {
    std::unique_lock lock(mutex);
    ++calls;
    if (holds && holds(in)) {
      held = true;
      changed.notify_all();
      changed.wait(lock, [&] { return open; });
      held = false;
      // Each Open is used up by one held call, and one given early lets the next such call
      // through.
      open = false;
      waitForCancel = untilCancelled;
    }
  }
  while (waitForCancel && !run.Invalid()) std::this_thread::yield();
  return instead ? instead(in, run) : eval(in, run);
}

// Call this before Open, since a released call clears held.
void evaluationGate::WaitUntilHeld() {
  std::unique_lock lock(mutex);
  changed.wait(lock, [&] { return held; });
}

void evaluationGate::Open() {
  {
    const std::lock_guard lock(mutex);
    open = true;
  }
  changed.notify_all();
}

PassTest::PassTest()
    : cpCfg(std::make_shared<CompilerConfig>()),
      symCfg(std::make_shared<ng::SymbolConfig>()),
      opt(std::make_shared<ng::Options>()),
      timeLimit(std::make_shared<std::atomic<std::int32_t>>(10000)) {
  cpCfg->ImagUnit = "i";
  cpCfg->VexilXYZ = {Expr0(ExprType::Symbol, "x"), Expr0(ExprType::Symbol, "y"),
                     Expr0(ExprType::Symbol, "z")};
  // A constructor cannot use ASSERT, so a bad declaration is only recorded as a failure.
  if (const auto error = ng::ReadDeclarations(
          "(DefaultRange real) (DefaultMatrixRange (Matrix complex 3 3))", *symCfg))
    ADD_FAILURE() << error->Text();
  symCfg->MatrixPrefix = "mat";
  evaluator = NewEvaluator();
}

// The order matters: a call held in the gate does not watch the stop token, so joining before Open
// would hang.
PassTest::~PassTest() {
  for (auto& p : passes_) p->cancel.request_stop();
  gate.Open();
  for (auto& p : passes_) p->Join();
}

std::shared_ptr<Evaluator> PassTest::NewEvaluator() {
  evaluatorHooks hooks;
  hooks.trace = [this](std::string_view line) {
    const std::lock_guard lock(traceMutex_);
    trace_.emplace_back(line);
  };
  hooks.deadlines = deadlines.Factory();
  // The hooks capture the fixture, so no pass may outlive it.
  hooks.evaluate = [this](const evalInput& in, ng::MemoryContext& run) {
    return gate.Evaluate(in, run);
  };
  return std::make_shared<Evaluator>(cpCfg, symCfg, opt, timeLimit, std::move(hooks));
}

// Reuses the previous sheet's element for an unchanged text, each at most once: after "a", "b",
// the sheet "b", "a", "a" reuses two and parses one.
std::vector<ElementP> PassTest::Sheet(const std::vector<std::string>& lines) {
  std::vector<bool> taken(last_.size(), false);
  std::vector<ElementP> list;
  for (const std::string& text : lines) {
    ElementP e;
    for (std::size_t i = 0; i < last_.size() && !e; ++i) {
      if (!taken[i] && lastTexts_[i] == text) {
        taken[i] = true;
        e = last_[i];
      }
    }
    if (!e) {
      auto fresh = std::make_shared<Element>();
      fresh->Expr = Parse(text);
      e = fresh;
    }
    list.push_back(e);
  }
  last_ = list;
  lastTexts_ = lines;
  return list;
}

runningPass* PassTest::Start(const std::shared_ptr<Evaluator>& e, std::vector<ElementP> list) {
  auto p = std::make_unique<runningPass>();
  runningPass* raw = p.get();
  const std::shared_ptr<passRecord> record = p->record;
  passPublisher pub{[record](ResponseP r) {
                      const std::lock_guard lock(record->mutex);
                      record->responses.push_back(std::move(r));
                    },
                    [record] {
                      const std::lock_guard lock(record->mutex);
                      ++record->completions;
                    },
                    p->cancel.get_token()};
  p->thread = std::jthread([e, list = std::move(list), pub] { e->Pass(list, pub); });
  passes_.push_back(std::move(p));
  // Stays valid until the fixture ends, because passes_ owns the object.
  return raw;
}

// Blocks until the pass ends, so use Start when the gate must be opened meanwhile.
std::shared_ptr<passRecord> PassTest::RunPass(const std::vector<ElementP>& list) {
  runningPass* p = Start(evaluator, list);
  p->Join();
  return p->record;
}

std::string PassTest::Answer(const ResponseP& r, const ElementP& e) {
  if (!r) return "(no response)";
  const ElementResponseP* a = r->Lookup(e);
  if (!a) return "(no entry)";
  switch ((*a)->Status) {
    case ResponseStatus::Loading:
      return "loading";
    case ResponseStatus::Cancelled:
      return "cancelled";
    case ResponseStatus::Error:
      return (*a)->Error->Text();
    case ResponseStatus::Result:
      break;
  }
  std::string out = (*a)->Expr ? exprS((*a)->Expr) : "-";
  // An absent ExprN adds nothing; one that is present but null adds N/A, as in "x | N/A".
  if ((*a)->ExprN) out += " | " + (*(*a)->ExprN ? exprS(*(*a)->ExprN) : std::string("N/A"));
  return out;
}

std::vector<std::string> PassTest::TraceLines() {
  // Pass threads may still be appending, so a copy is returned.
  const std::lock_guard lock(traceMutex_);
  return trace_;
}

void PassTest::ClearTrace() {
  const std::lock_guard lock(traceMutex_);
  trace_.clear();
}

}  // namespace ui::testing
