#pragma once
// Splitting the integer coefficient off a canonical expression, the split
// through which like-term collection, parity inference and the matchers read
// coefficients.

#include <utility>

#include "ng/store/expr.h"
#include "ng/store/int32.h"
#include "ng/store/memory.h"

namespace ng {

// (n, 1) for an integer n; (c, rest) for a product whose first factor is an
// integer c, the rest being the second factor of a two-factor product or else
// a product over the same cells from the second factor on (same Flags, one
// operand fewer; nothing is appended); (1, x) for anything else. A product
// whose second operand is an integer is not canonical: a programming error
// (empty text). Forced inline: a called copy costs about what the split does.
[[gnu::always_inline]] inline std::pair<Int32, Expr> shiftCoeff(const Memory& m, Expr x) {
  if (x.Type == ExprType::Integer) return {Int32{x.Value}, Expr::Integer(1)};
  if (x.Type != ExprType::Mul) return {Int32{1}, x};
  const ExprList factors = m.List(x);
  util::Assert(factors[1].Type != ExprType::Integer, "");
  const Expr c = factors[0];
  if (c.Type != ExprType::Integer) return {Int32{1}, x};
  if (factors.size() == 2) return {Int32{c.Value}, factors[1]};
  return {Int32{c.Value},
          Expr{ExprType::Mul, x.Flags, static_cast<std::int16_t>(x.Size - 1), x.Value + 1}};
}

}  // namespace ng
