#pragma once
// Exact evaluation: the value of an expression under the definitions of
// earlier worksheet lines. Defined symbols give way to their evaluated
// definitions, indexed symbols whose subscripts evaluate to digits become
// plain symbols, and the nodes that bind a variable are carried out by their
// own evaluations; everything else is left to the simplifier, which runs on
// every node before it is evaluated and on every node rebuilt from changed
// operands.
//
// The definitions travel as a persistent map that is narrowed, never
// changed, where a symbol gives way to its definition, so a definition that
// refers to itself, or a cycle of them, ends at the first symbol met again.
// A node that evaluation leaves alone comes back as the same handle, without
// new arena cells.
//
// Derivatives, atom partials and the del operators are carried out under the
// definitions (ng/eval/diff_eval.h, ng/eval/del_eval.h), as are substitutions, limits,
// sums and products and integrals (ng/eval/eval_binders.h).
//
// Engine failures of the simplifier and of the kinds' own work pass through;
// a subscript that evaluates to an integer outside 0 to 9 fails with
// ErrorType::InvalidSubscript quoting that integer.

#include <cstdint>

#include "ctn/map.h"
#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// Symbol code → defining expression.
using Definitions = ctn::Map<std::int32_t, Expr>;

// The exact value of x under the run's definitions (defs), its ranges
// checked for consistency.
Expr Eval(MemoryContext& ctx, Expr x);

// The run's definitions as a persistent map.
Definitions definitionsOf(const MemoryContext& ctx);

// Simplify, then eval2: how every evaluation step evaluates a subexpression,
// with the map valid at that place.
Expr eval1(MemoryContext& ctx, Expr x, const Definitions& defs);
// eval3, then, when it left the node alone, the node's operands with eval2;
// a node with a changed operand is rebuilt and simplified.
Expr eval2(MemoryContext& ctx, Expr x, const Definitions& defs);
// The work of the node's own kind; x itself for kinds without any.
Expr eval3(MemoryContext& ctx, Expr x, const Definitions& defs);

// An indexed symbol with its subscripts evaluated: the code of the plain
// symbol when every subscript is a digit, else the indexed symbol rebuilt
// over the evaluated subscripts (the very node when none changed).
struct IndexedSymbolValue {
  bool Resolved = false;
  std::int32_t Code = 0;
  Expr Rebuilt;
};
IndexedSymbolValue evalSymN(MemoryContext& ctx, Expr x, const Definitions& defs);

// Kinds with an operand that is a bound, differentiation or coordinate
// variable (always their first): their evaluation is their kind's own work.
constexpr bool BindsVariable(ExprType t) {
  return Layout(t)[0] != ChildType::Ordinary;
}

}  // namespace ng
