#pragma once
// A factor read as (exponent, base) and rebuilt from such a pair: the split
// behind the collection of like factors. The exponent is an expression
// (shiftPower) or an exact fraction (shiftFracPower); rebuilding never
// merges nested exponents and never simplifies.

#include <utility>

#include "ng/store/expr.h"
#include "ng/store/frac64.h"
#include "ng/store/memory.h"

namespace ng {

// (y, b) for a power b^y; (1, x) for anything else. Forced inline, as the
// other splits that the rules run on every factor.
[[gnu::always_inline]] inline std::pair<Expr, Expr> shiftPower(const Memory& m, Expr x) {
  if (x.Type != ExprType::Pow) return {Expr::Integer(1), x};
  const auto [b, y] = m.Take2(x);
  return {y, b};
}

// x^y: 1 for y = 0, x for y = 1, else a plain power node. A zero base is a
// programming error (empty text).
Expr unshiftPower(Memory& m, Expr y, Expr x);

// (n/1, b) for b^n with an integer literal n; (p/q reduced, b) for b^(p/q)
// with a quotient of integer literals; (1/1, x) for anything else.
std::pair<Frac64, Expr> shiftFracPower(const Memory& m, Expr x);

// x^f: 1 for f = 0, x for f = 1, b^n for an integer f, else b^(p/q) over a
// plain quotient of integer literals. A zero base, or an unreduced f, is a
// programming error (empty text).
Expr unshiftFracPower(Memory& m, Frac64 f, Expr x);

}  // namespace ng
