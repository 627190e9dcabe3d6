#pragma once
// Quotients of two integer literals (p/q with q not 0), the form of exact
// fractions among expressions: exponents such as 1/2, rational coefficients.

#include <cstdint>

#include "ng/store/expr.h"
#include "ng/store/memory.h"

namespace ng {

struct NumQuotient {
  std::int32_t P = 0;
  std::int32_t Q = 0;
  bool Ok = false;
};

// p and q of a quotient of integer literals whose denominator is not 0.
// Forced inline: most calls return at the first test.
[[gnu::always_inline]] inline NumQuotient unDivNum(const Memory& m, Expr x) {
  if (x.Type != ExprType::Div) return {};
  const auto [p, q] = m.Take2(x);
  if (p.Type != ExprType::Integer || q.Type != ExprType::Integer || q.Value == 0) return {};
  return {p.Value, q.Value, true};
}

inline bool isDivNum(const Memory& m, Expr x) {
  return unDivNum(m, x).Ok;
}

// A positive p/q as the mixed number Whole + Remainder/Q.
struct MixedNumber {
  std::int32_t Whole = 0;
  std::int32_t Remainder = 0;
  std::int32_t Q = 0;
  bool Ok = false;
};
inline MixedNumber unDivNum3(const Memory& m, Expr x) {
  const NumQuotient f = unDivNum(m, x);
  if (!f.Ok || f.P <= 0 || f.Q <= 0) return {};
  return {f.P / f.Q, f.P % f.Q, f.Q, true};
}

}  // namespace ng
