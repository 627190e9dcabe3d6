#pragma once
// What crosses the boundary of the evaluation service: the Elements that the
// worksheet and the tool windows ask to have evaluated, grouped in Requests,
// and the Responses that answer them, each mapping every Element of the list
// being evaluated to its answer.
//
// All of them are immutable once built and shared by pointer. An Element's
// address is its identity: the evaluator's cache, its dependency record and
// every Response are keyed by the Element's pointer, which each such map
// holds, so the address of a freed Element can never be met again there.

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "ctn/map.h"
#include "ctn/ordering.h"
#include "ng/run/options.h"
#include "ng/symbols/symbol_config.h"
#include "ng/units/dimension.h"
#include "ng/units/unit.h"
#include "ng/values/complex_list.h"
#include "ng/values/numeric.h"
#include "ui/compile/compiler_config.h"
#include "ui/eval/eval_error.h"
#include "ui/expr/expr.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

// The parameters of a series Element.
struct ApproxP {
  bool Large = false;  // about infinity instead of about 0
  std::int32_t Order = 0;
  bool Pole = false;  // negative powers allowed
};

// The parameters of a graph Element.
struct GraphP {
  ng::ComplexList VariableSamples;  // in VariableUnit
  ng::Unit VariableUnit;
  ng::Dimension VariableDimension;  // what the variable must have
  ng::Dimension FunctionDimension;  // what the function must have
};

enum class MiscEval : std::int32_t {
  Plain = 0,   // a worksheet line
  Approx = 1,  // the formula's series in the extra variable
  Graph = 2,   // the function's values at the samples of the extra variable
};

using ExtraParams =
    std::variant<std::monostate, std::shared_ptr<const ApproxP>, std::shared_ptr<const GraphP>>;

// One thing to evaluate. Never changed once placed in a Request: a change of
// any field is a new Element.
struct Element {
  ExprP Expr;
  ui::MiscEval MiscEval = MiscEval::Plain;
  // None for a plain line; the one variable of a series or graph.
  std::vector<ExprP> ExtraVar;
  ui::ExtraParams ExtraParams;
};
using ElementP = std::shared_ptr<const Element>;

struct Request {
  std::vector<ElementP> List;
};
using RequestP = std::shared_ptr<const Request>;

enum class ResponseStatus : std::uint8_t {
  Loading = 0,
  Result = 1,
  Error = 2,
  Cancelled = 3,
};

struct ResponseFlags {
  bool HasLHS = false;      // the line is a definition
  bool SymEcho = false;     // the exact result only repeats the input
  bool NumTrivial = false;  // the exact result is already a plain number

  friend bool operator==(const ResponseFlags&, const ResponseFlags&) = default;
};

// The answer for one Element. Loading: every field zero; cancelled: only the
// status.
struct ElementResponse {
  ResponseStatus Status = ResponseStatus::Loading;
  // The exact result; for a series the series, for a graph the exact form
  // of the function when one was computed.
  ExprP Expr;
  // The numeric result of a plain line: none without a numeric part; a null
  // tree when the value carries an exception flag (shown "N/A").
  std::optional<ExprP> ExprN;
  // The numeric value of a plain line with a numeric part, the samples of a
  // graph.
  std::optional<ng::Numeric> Data;
  ResponseFlags Flags;
  // Shown after the results; set by the result display, never here.
  NodeP Info;
  ErrorP Error;  // Status Error only
};
using ElementResponseP = std::shared_ptr<const ElementResponse>;

// Every Element of the list being evaluated to its answer, by identity.
// Never changed once published; a pass builds each Response from its last.
using Response = ctn::Map<ElementP, ElementResponseP, ctn::PointerCompareT>;
using ResponseP = std::shared_ptr<const Response>;

// The answers that carry nothing but their status.
ElementResponseP LoadingResponse();
ElementResponseP CancelledResponse();

// The three inputs of one evaluator; a new value means a new evaluator.
struct settings {
  std::shared_ptr<const CompilerConfig> cpCfg;
  std::shared_ptr<const ng::SymbolConfig> symCfg;
  std::shared_ptr<const ng::Options> opt;
};

}  // namespace ui
