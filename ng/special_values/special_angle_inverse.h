#pragma once
// Exact inverse sines, cosines and tangents of the special values, and the
// angle of a cosine and sine pair: the numbers are recognised by the pattern
// texts of ng/special_values/pattern.h ("a sqrt(3)/2" with a = 1 or -1). Results are raw
// multiples of pi for the calling rules to simplify.

#include <optional>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// The angle in [0, pi] whose cosine is x.
std::optional<Expr> arccosSpecialAngle(MemoryContext& ctx, Expr x);
// The angle in [-pi/2, pi/2] whose sine is x.
std::optional<Expr> arcsinSpeicalAngle(MemoryContext& ctx, Expr x);
// The angle in (-pi/2, pi/2) whose tangent is x.
std::optional<Expr> arctanSpecialAngle(MemoryContext& ctx, Expr x);

// The angle in (-pi, pi] whose cosine is c and sine is s (both simplified
// parts of a number over its modulus), when both are special values. A pair
// whose inverse cosine and inverse sine belong to different angles is a
// programming error of the caller (empty text).
std::optional<Expr> argumentSpecialAngle(MemoryContext& ctx, Expr c, Expr s);

}  // namespace ng
