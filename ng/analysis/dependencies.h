#pragma once
// Dependency sets: the symbols that occur free in an expression, together
// with everything its symbols depend on through the dependency presets of the
// variable options. The evaluation service decides with them which lines to
// evaluate again; the engine, whether an expression depends on a variable.

#include <cstdint>
#include <optional>

#include "ctn/set.h"
#include "ng/run/cache.h"
#include "ng/store/expr.h"
#include "ng/store/memory.h"
#include "ng/store/symbol_code.h"
#include "ng/symbols/symbol_context.h"

namespace ng {

// Persistent sets, so that the sets of subtrees are shared, not copied.
struct DepSet {
  // Free symbol codes, and the plain named symbols that presets reach.
  ctn::Set<std::int32_t> Symbols;
  // Preset keys of arity 1 or more: those of indexed symbols and those that
  // presets reach. A plain symbol's own key is not here (the symbol is).
  ctn::Set<SymbolKey32> Keys;
};

// The union of both sets of each kind.
DepSet Merged(const DepSet& a, const DepSet& b);

// With a cache, every compound subexpression is analysed once; leaves are
// never stored (they cost less than a lookup would save).
DepSet collectDeps(Expr x, const Memory& m, const SymbolContext& symbols, Cache<DepSet>* cache);

inline DepSet Dependencies(Expr x, const Memory& m, const SymbolContext& symbols) {
  return collectDeps(x, m, symbols, nullptr);
}

// Whether x depends on the symbol sym, as its dependency set would tell
// (sym among the Symbols, or its key among the Keys), for a symbol table
// without dependency presets; found by a walk that stops at the first free
// occurrence. None when the walk would visit more than budget nodes: a
// large or much shared expression is better served by the cached sets.
std::optional<bool> occursFree(const Memory& m, Expr x, std::int32_t sym, int budget);

// The run's cache (MemoryContext::depCache). Presets never change while a
// symbol table exists, so its sets stay valid for the whole run.
struct DepCache : Cache<DepSet> {};

}  // namespace ng
