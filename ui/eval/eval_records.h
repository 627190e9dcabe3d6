#pragma once
// What an evaluator keeps per Element between passes (its cache entry: the
// compiled form, the last result and the last answer) and what it keeps for
// the whole list (the dependency record). Touched only by the pass that
// holds the evaluator's lock.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ng/analysis/dependencies.h"
#include "ng/display/display_order.h"
#include "ng/run/error.h"
#include "ng/store/expr.h"
#include "ng/symbols/symbol_context.h"
#include "ng/units/dimension.h"
#include "ng/values/numeric.h"
#include "ui/compile/compile_error.h"
#include "ui/eval/eval_error.h"
#include "ui/eval/response.h"

namespace ui {

// The compiled form of an Element, made once.
struct compiledExpr {
  std::int32_t lhsVar = 0;              // the variable defined; 0 for none (also after a failure)
  std::optional<ng::Dimension> lhsDim;  // its dimension from the variable options
  ng::Expr rhs;                         // the formula; the integer 0 after a failure
  std::vector<std::int32_t> extraVar;   // 0 for a blank or failed one
  compileError err;
  // A physical constant was expanded: such a result never repeats its input.
  bool hasMacro = false;
  // Evaluated numerically only: a quantity occurs, or the document says so.
  bool numericOnly = false;
  ng::DepSet depSet;             // empty after a failure
  ng::LocalOrderRef localOrder;  // none after a failure
};

using resultType = std::uint8_t;
inline constexpr resultType kResultSym = 0x01;
inline constexpr resultType kResultNum = 0x10;

// An evaluation result. With a failure, type is the stage that failed (sym,
// num or 0 before any) and sym and num are empty.
struct result {
  resultType type = 0;
  // The exact result; for a series the coefficients, lowest power first.
  std::vector<ng::Expr> sym;
  // For a series the power of its first coefficient.
  std::int32_t symI = 0;
  std::vector<ng::Numeric> num;
  bool numT = false;  // the exact result is trivially numeric
  std::optional<ng::Error> err;

  bool hasSym() const { return (type & kResultSym) != 0; }
  bool hasNum() const { return (type & kResultNum) != 0; }
};
using resultP = std::shared_ptr<const result>;

// How much of an Element must be computed again.
enum class dirtyLevel : std::uint8_t {
  Clean = 0,
  Numeric = 1,  // only the numeric part: the exact stage is reused
  All = 2,
};

// The cache entry of one Element.
struct cachedContent {
  // What compiling the Element registered; deleted when it leaves the list.
  std::unique_ptr<ng::Scope> scope;
  compiledExpr compiled;
  // The engine failed while compiling (the arena ran out): the Element is
  // answered with that failure, like a compile error.
  std::optional<ng::Error> compileFailure;
  resultP result;             // none until evaluated; cleared by a definition error
  ElementResponseP response;  // the last result or error answer published
  // Marked for evaluation by a pass that ended before answering it: the
  // next pass evaluates it at least at this level.
  dirtyLevel due = dirtyLevel::Clean;

  bool failedToCompile() const { return compiled.err.failed() || compileFailure.has_value(); }
};

using ElementSet = std::unordered_set<ElementP>;

// Elements ordered by address, so that two sets compare in one walk.
using ElementList = std::vector<ElementP>;

// The list of the last pass that reached the dependency step.
struct dependencyState {
  // Element to the Elements whose definitions it uses (none: no entry).
  std::unordered_map<ElementP, ElementList> dependencyGraph;
  // Element to its error, when it has one.
  std::unordered_map<ElementP, ui::assignmentError> assignmentError;
};

// What the dependency step finds for one position.
struct elementDepInfo {
  dirtyLevel dirty = dirtyLevel::Clean;
  std::vector<int> depIndex;  // the positions of the definitions used, ascending
  ui::assignmentError assignmentError = assignmentError::None;
};

}  // namespace ui
