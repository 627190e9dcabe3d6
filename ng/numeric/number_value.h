#pragma once
// The decimal value of a number: an expression whose only symbols are the
// built-in constants and quantities (sin 4, 3 − π, −0.5), so that its value
// does not depend on any variable, bound or free. The rules ask it where an
// exact form has no sign that range inference finds.

#include <optional>

#include "df/complex.h"
#include "df/real.h"
#include "ng/store/expr.h"

namespace ng {

class MemoryContext;

// The finite value of the number x; none when x holds a variable or when its
// value cannot be computed.
std::optional<df::Complex> ValueOfNumber(MemoryContext& ctx, Expr x);
// The same for a value on the real axis; none also off it.
std::optional<df::Real> RealValueOfNumber(MemoryContext& ctx, Expr x);

// The sign of the number x where its value lies well away from 0 (beyond
// 10^-20, far above what rounding leaves of an exact zero); 0 for a value
// closer to 0, and for anything RealValueOfNumber gives no value.
int SignOfNumber(MemoryContext& ctx, Expr x);

}  // namespace ng
