#pragma once
// What calculus needs of the dependency presets of the variable options: the
// chain rule through the declared dependencies of a symbol that stands for an
// unknown function (atomRule), whether two differentiations may be swapped
// (diffExchangable), the preset key of a variable (getKey) and whether an
// expression still holds a partial derivative (hasPartial).
//
// The dependency graph of the symbol table has no cycles (they are dropped
// when the table is made), so every walk here ends.

#include <cstdint>
#include <utility>
#include <vector>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"
#include "ng/store/memory.h"
#include "ng/store/symbol_code.h"

namespace ng {

// An expression whose derivative can only be written through the presets: a
// named symbol other than the variable, an indexed symbol that cannot stand
// for the variable, or atom partials around such an atom.
struct AtomMatch {
  // 0 when the expression is no atom.
  SymbolKey32 Key = 0;
  // The innermost function.
  Expr Atom;
  // (variable, order) of the atom partials around it, innermost first.
  std::vector<std::pair<Expr, Expr>> Chain;
};
AtomMatch matchAtom(const MemoryContext& ctx, Expr e, std::int32_t x);

// The total derivative by x of an atom through its presets: for y depending
// on u and x, and u on x, dy/dx = ∂y/∂u · du/dx + ∂y/∂x. Not ok when e is no
// atom, when a dependency on a subscripted family other than x's own makes
// the rule inapplicable, or when the atom depends on x directly and on
// nothing else that leads to x. The result is not simplified.
std::pair<Expr, bool> atomRule(MemoryContext& ctx, Expr e, std::int32_t x);

// The preset key of a symbol or indexed symbol; another kind is a
// programming error (empty text).
SymbolKey32 getKey(const MemoryContext& ctx, Expr e);

// Whether differentiations by a and by b (symbols or indexed symbols) may be
// swapped: always for partial derivatives (flagged), otherwise when neither
// key reaches the other through the presets.
bool diffExchangable(const MemoryContext& ctx, Expr a, Expr b, bool flagged);

// Whether e holds a partial derivative node anywhere; atom partials do not
// count but are searched. Shared subtrees are visited once.
bool hasPartial(const Memory& m, Expr e);

}  // namespace ng
