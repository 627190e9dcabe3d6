#pragma once

// The constant expressions that rules across the engine build: one definition,
// so that no file keeps its own copy.

#include "ng/store/builtin_symbols.h"
#include "ng/store/expr.h"

namespace ng {

inline constexpr Expr kOne = Expr::Integer(1);
inline constexpr Expr kTwo = Expr::Integer(2);
inline constexpr Expr kI = Expr::Symbol(kSymI);
inline constexpr Expr kPi = Expr::Symbol(kSymPi);

}  // namespace ng
