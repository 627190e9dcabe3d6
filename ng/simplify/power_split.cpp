/*
 * Splits a numeric exponent off a power and joins one on again, so x^(2/4) is held as the pair 1/2
 * and x.
 */
#include "ng/simplify/power_split.h"

#include "ng/store/num_quotient.h"
#include "util/panic.h"

namespace ng {

Expr unshiftPower(Memory& m, Expr y, Expr x) {
  // Exponent 0 gives 1 without looking at x, which would hide 0^0.
  util::Assert(!IsZero(x), "");
  if (IsZero(y)) return Expr::Integer(1);
  if (IsOne(y)) return x;
  return m.Pow(x, y);
}

std::pair<Frac64, Expr> shiftFracPower(const Memory& m, Expr x) {
  if (x.Type == ExprType::Pow) {
    const auto [b, y] = m.Take2(x);
    if (y.Type == ExprType::Integer) return {IntF(y.Value), b};
    if (const NumQuotient f = unDivNum(m, y); f.Ok) return {ReduceF(f.P, f.Q), b};
  }
  // Any other exponent stays inside: x^a is itself the base, with exponent 1.
  return {OneF(), x};
}

Expr unshiftFracPower(Memory& m, Frac64 f, Expr x) {
  util::Assert(!IsZero(x), "");
  if (IsZeroF(f)) return Expr::Integer(1);
  if (IsOneF(f)) return x;
  const auto [p, q] = Unpack(f);
  if (q == 1) return m.Pow(x, Expr::Integer(p));
  return m.Pow(x, m.Div(Expr::Integer(p), Expr::Integer(q)));
}

}  // namespace ng
