#pragma once
// Leaves for the tests that build raw trees: the symbols of codes 1 to 4,
// which Render shows as s1 to s4.

#include "ng/store/expr.h"

namespace ng::testing::leaves {

inline constexpr Expr a = Expr::Symbol(1), b = Expr::Symbol(2), c = Expr::Symbol(3),
                      d = Expr::Symbol(4);

}  // namespace ng::testing::leaves
