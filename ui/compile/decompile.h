#pragma once
// Engine results back into editor trees, in the form a result is shown: the
// sign of a product in front, terms and factors in display order, powers
// 1/n as radicals, powers of e as exp, sin x squared as sin² x, indexed
// symbols as subscripts, zero and identity matrices as their leaves, bounds
// at infinity as ∞. Every call builds new nodes: an engine subexpression
// reached twice becomes two subtrees.
//
// Results are shared graphs, and a graph of a few dozen nodes can stand for
// a tree of 2³⁰ nodes, so a tree is built only up to kMaxDecompiledNodes
// nodes and kMaxExprDepth levels (what the editor reads back from text and
// lays out); beyond that decompile reports that it stopped.

#include <cstdint>
#include <functional>
#include <optional>

#include "ng/display/display_order.h"
#include "ng/store/expr.h"
#include "ng/store/memory.h"
#include "ng/symbols/symbol_context.h"
#include "ui/compile/compiler_config.h"
#include "ui/expr/expr.h"

namespace ui {

// What turning one Element's results into editor trees needs. The arena is
// read directly, not through a run context, so a cancelled run does not stop
// the reading of results already made.
struct decompileContext {
  const ng::Memory& memory;
  // The order in which the user's input names its symbols; null when none.
  ng::LocalOrderRef localOrder;
  // Gives the text of each name and the value of each quantity symbol.
  const ng::Scope& scope;
  const CompilerConfig& config;
  // Which quantity symbols are the evaluator's physical constants.
  const ConstKeyMap& constSymbols;
  // Asked now and then while a large tree is built; true gives up as the
  // budget does (none: never).
  std::function<bool()> stopped{};
};

inline constexpr std::int64_t kMaxDecompiledNodes = 1'000'000;

// The editor tree, or none when it would exceed the budget or the context's
// stop says so. Expressions no result can hold (temporary symbols, unknown
// names, impossible shapes) are programming errors; a function name alone
// and unknown kinds show as the symbol "unimplemented".
std::optional<ExprP> decompile(ng::Expr x, const decompileContext& c);

// A bound of an integral: decompile of it when present, else the infinity of
// the sign (−∞ for a lower bound).
std::optional<ExprP> decompileBound(int sign, ng::Expr x, bool present, const decompileContext& c);

}  // namespace ui
