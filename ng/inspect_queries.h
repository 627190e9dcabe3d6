#pragma once
// The inspection queries of the engine's analyses that calculus asks: does
// an expression depend on a variable, what are its range and sign, and the
// substitution of a value for a symbol with its exactness report. They are
// defined by the analyses (dependency sets, range inference, substitution);
// until those are part of the engine, the tests link a stand-in.

#include <cstdint>
#include <utility>

#include "ng/expr.h"
#include "ng/memory_context.h"
#include "ng/range.h"

namespace ng {

// Whether x depends on the symbol, directly or through the presets.
bool dependent(MemoryContext& ctx, Expr x, std::int32_t sym);
// The range of x under the symbol table's ranges.
Range inferRange(MemoryContext& ctx, Expr x);
// -1, 0 (zero or not known) or +1.
int inferSign(MemoryContext& ctx, Expr x);
// x with the value in place of the symbol, both simplified first; false when
// x holds an occurrence that substitution cannot replace.
std::pair<Expr, bool> subst(MemoryContext& ctx, Expr x, std::int32_t sym, Expr value, int mode);

}  // namespace ng
