/*
 * Evaluates one element and turns the way it ends into a result, null or an exception. eval
 * dispatches on the kind, and the evaluators report their progress through stage, which the catch
 * block reads to tell which part failed. Cancellation is checked before a failure is sorted by
 * type. Failures other than ng::Error go to the installed crash sink, which a mutex guards, and
 * are then thrown on.
 */
#include "ui/eval/eval.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "ng/eval/entry.h"
#include "ng/numeric/numeric_available.h"
#include "ng/run/error.h"
#include "ui/eval/eval_misc.h"
#include "ui/expr/expr_text.h"
#include "util/panic.h"
#include "util/quote.h"

namespace ui {

resultP timeoutResult() {
  static const resultP r = [] {
    result t;
    t.err = ng::Error(ng::ErrorType::TimeLimit);
    return std::make_shared<const result>(std::move(t));
  }();
  return r;
}

namespace {

template <class P>
const P& params(const evalInput& in) {
  // The assertion fails when params is missing, holds another kind's type or holds a null pointer.
  // The reference returned is into the object that in.params shares.
  const auto* p = in.params ? std::get_if<std::shared_ptr<const P>>(in.params) : nullptr;
  util::Assert(p != nullptr && *p != nullptr, "invalid argument");
  return **p;
}

result evalPlain(const evalInput& in, int& stage, ng::MemoryContext& run) {
  result r;
  if (in.numericOnly) {
    ng::RequireNumericAvailable(run, in.formula, nullptr, stage);
    r.num.push_back(ng::EvalNumeric(run, in.formula, in.lhsDim, stage));
    r.type = kResultNum;
    return r;
  }
  // A reused exact part skips EvalSymbolic; a numeric part is still computed from it below when
  // one is due.
  const ng::Expr e = in.reuse && !in.reuse->sym.empty() ? in.reuse->sym.front()
                                                        : ng::EvalSymbolic(run, in.formula, stage);
  r.sym = {e};
  r.type = kResultSym;
  if (!ng::numericAvailable(run, e, nullptr).first) return r;
  // A plain line whose exact value is already a plain number gets no
  // numeric part; a definition always does (later lines receive it).
  r.numT = ng::NumericTrivial(run, e);
  if (in.hasLHS || !r.numT) {
    r.num.push_back(ng::EvalNumeric(run, e, in.lhsDim, stage));
    r.type = kResultSym | kResultNum;
  }
  return r;
}

result evalByKind(const evalInput& in, int& stage, ng::MemoryContext& run) {
  switch (in.kind) {
    case MiscEval::Plain:
      return evalPlain(in, stage, run);
    case MiscEval::Approx:
      return evalApprox(in.formula, in.extraVar, params<ApproxP>(in), in.reuse, stage, run);
    case MiscEval::Graph:
      return evalGraph(in.formula, in.extraVar, params<GraphP>(in), in.numericOnly, in.reuse, stage,
                       run);
  }
  util::Panic("");
}

resultType failedStage(int stage) {
  if (stage == ng::kStageSymbolic) return kResultSym;
  if (stage == ng::kStageNumeric) return kResultNum;
  return 0;
}

}  // namespace

resultP eval(const evalInput& in, ng::MemoryContext& run) {
  // Declared outside the try so that the catch block can read the last stage set. It is 0 until
  // then, which failedStage maps to type 0.
  int stage = 0;
  const auto timedOut = [&] { return in.timeout && in.timeout->Closed(); };
  try {
    if (timedOut()) return timeoutResult();
    return std::make_shared<const result>(evalByKind(in, stage, run));
  } catch (...) {
    // After a cancellation the engine fails at its next arena access,
    // whatever it was doing: the failure itself means nothing.
    if (run.Invalid()) return timedOut() ? timeoutResult() : nullptr;
    // Rethrown to be sorted by type, only now that a cancellation is ruled out: an ng::Error
    // becomes a failed result, anything else is recorded and goes on to the caller.
    try {
      throw;
    } catch (const ng::Error& e) {
      result failed;
      failed.type = failedStage(stage);
      failed.err = e;
      return std::make_shared<const result>(std::move(failed));
    } catch (...) {
      writeCrashInfo(in.tree, std::current_exception());
      throw;
    }
  }
}

namespace {

std::mutex& crashInfoMutex() {
  static std::mutex m;
  return m;
}

CrashInfoSink& crashInfoSink() {
  static CrashInfoSink sink;
  return sink;
}

}  // namespace

void SetCrashInfoSink(CrashInfoSink sink) {
  const std::lock_guard lock(crashInfoMutex());
  crashInfoSink() = std::move(sink);
}

void SetCrashInfoFile(int fd) {
  SetCrashInfoSink([fd](std::string_view record) {
    while (!record.empty()) {
      const ssize_t n = ::write(fd, record.data(), record.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      // A write may take only part of the record: after 60 of 100 bytes, the loop goes on with the
      // remaining 40.
      record.remove_prefix(static_cast<std::size_t>(n));
    }
  });
}

std::string crashInfoRecord(const ExprP& tree, const std::exception_ptr& failure) {
  std::string record;
  try {
    record = exprS(tree) + "\n";
  } catch (const util::ProgrammingError&) {
    // A tree that cannot be printed still leaves the failure on record.
    record = "(unprintable)\n";
  }
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    record += e.what();
    record += '\n';
  } catch (const std::string& text) {
    record += util::Quote(text) + "\n";
  } catch (const char* text) {
    record += util::Quote(text ? text : "") + "\n";
  } catch (...) {
  }
  return record + "\n";
}

void writeCrashInfo(const ExprP& tree, const std::exception_ptr& failure) {
  // Built before locking, so printing a tree does not hold up other callers. The sink runs with
  // the mutex held, so it must not call SetCrashInfoSink or writeCrashInfo itself.
  const std::string record = crashInfoRecord(tree, failure);
  const std::lock_guard lock(crashInfoMutex());
  if (crashInfoSink()) crashInfoSink()(record);
}

}  // namespace ui
