#pragma once
// Whole multiples of pi, which the trigonometric rules drop from an angle
// (sin, cos: even multiples; tan: any) or evaluate (sin k pi = 0, cos 2k pi
// = 1).

#include <optional>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// Whether x is c * pi * (integer-valued factors) with an integer literal c:
// none when it is not; else true when the multiple is certainly even (c
// even), false when it is odd or not known to be even.
std::optional<bool> checkIntPI(MemoryContext& ctx, Expr x);

// For a sum of several additive terms (dispatchDenominator) of which exactly
// one is such a multiple of pi: its evenness and the canonical sum of the
// other terms.
struct IntPITerm {
  bool Even = false;
  Expr Rest;
};
std::optional<IntPITerm> checkTermIntPI(MemoryContext& ctx, Expr x);

}  // namespace ng
