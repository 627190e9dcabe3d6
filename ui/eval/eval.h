#pragma once
// Evaluating one Element inside a pass: the engine entry points that fit its
// kind and mode, their results packed into a result, and every engine
// failure turned into a failed result. A cancelled run gives no result, a
// time-out the time-out result. Anything else is a programming error: the
// Element's formula and the failure are appended to the crash-information
// file before the failure goes on and stops the program.

#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"
#include "ng/units/dimension.h"
#include "ui/eval/eval_records.h"
#include "ui/eval/response.h"

namespace ui {

// Closed by the watchdog of a pass when its time limit expires, before it
// cancels the run; never opened again.
class timeoutSignal {
 public:
  void Close() { closed_.store(true, std::memory_order_release); }
  bool Closed() const { return closed_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> closed_{false};
};

// What eval takes of an Element and its pass.
struct evalInput {
  ng::Expr formula;
  bool hasLHS = false;                  // the Element defines a variable
  std::optional<ng::Dimension> lhsDim;  // that variable's dimension
  std::vector<std::int32_t> extraVar;
  bool numericOnly = false;
  ui::MiscEval kind = MiscEval::Plain;
  const ui::ExtraParams* params = nullptr;
  // The exact part of the Element's earlier result, to be used again.
  const result* reuse = nullptr;
  const timeoutSignal* timeout = nullptr;
  // The Element's editor tree, for the crash record only.
  ExprP tree;
};

// A result with code 0 and no expressions.
resultP timeoutResult();

// The result; none when the run was cancelled other than by the time limit.
resultP eval(const evalInput& in, ng::MemoryContext& run);

// --- Crash information.

// Receives each record whole, once; records of concurrent callers never
// interleave. The shell installs one writing to the crash-information file;
// without one records are dropped.
using CrashInfoSink = std::function<void(std::string_view record)>;
void SetCrashInfoSink(CrashInfoSink sink);
// A sink appending to the open descriptor (write failures are ignored).
void SetCrashInfoFile(int fd);

// The record: the tree's text form on a line, the failure's error text on a
// line (a thrown text quoted), then an empty line.
std::string crashInfoRecord(const ExprP& tree, const std::exception_ptr& failure);
void writeCrashInfo(const ExprP& tree, const std::exception_ptr& failure);

}  // namespace ui
