#pragma once
// Substitution of an expression for a symbol throughout an expression,
// respecting the variables that operators bind, with a report of whether the
// result is exact: it is not when a part depends on the symbol in a way that
// substitution cannot reach (through dependency presets, or as the variable
// of a derivative). Such a part is left as it was; the caller decides.

#include <cstdint>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// Lets the partial derivative of an atom whose function changes become a
// plain partial derivative (the evaluation of substitution atoms); without
// it such a node stays as it was and the result is not exact.
inline constexpr int kSubstAtomToPartial = 0x10;

struct Substituted {
  // x itself (simplified) when nothing changed; not simplified again.
  Expr Result;
  bool Exact = true;
};

// x with value in place of the symbol sym (not 0: "invalid argument"); x and
// value are simplified first, and the simplifier's failures propagate.
Substituted subst(MemoryContext& ctx, Expr x, std::int32_t sym, Expr value, int flags);

}  // namespace ng
