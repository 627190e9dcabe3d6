#include <limits>

#include "df/elementary.h"
#include "df/library.h"
#include "util/panic.h"

namespace df {

namespace {

constexpr std::int32_t kMinInt32 = std::numeric_limits<std::int32_t>::min();

}  // namespace

Real PowN(Real x, std::int32_t n, bool* flag) {
  if (n == 0 && (x.ExactlyZero() || x.Inf())) return detail::undefined(flag);
  return RepeatMul(x, n, flag);
}

Real RepeatMul(Real x, std::int32_t n, bool* flag) {
  if (n < 0) {
    util::Assert(n != kMinInt32, "invalid argument");
    return Div(One(), RepeatMul(x, -n, flag), flag);
  }
  if (n == 0) return One();
  if (n == 1) return x;
  // Square and multiply from the lowest bit; the base is squared only before
  // a bit that follows the lowest, so nothing is squared past the highest.
  // The first product is One × x, exact, so an exact power stays exact.
  Real result = One(), base = x;
  for (bool first = true; n > 0; first = false, n >>= 1) {
    if (!first) base = Mul(base, base, flag);
    if (n & 1) result = Mul(result, base, flag);
  }
  return result;
}

Real PowF(Real x, std::int32_t p, std::int32_t q, bool* flag) {
  if (q == 1) return PowN(x, p, flag);
  if (q == 2) return PowN(Sqrt(x, flag), p, flag);
  // An odd positive q has a real root of a negative x: take it of |x| and
  // give the result the sign (−1)^p.
  const bool fold = q % 2 == 1 && x.Sign() < 0;
  if (fold) x = Negate(x);
  util::Assert(p != kMinInt32 && q != kMinInt32, "invalid argument");
  const Real r = Pow(x, Div(Number(p), Number(q), flag), flag);
  return fold && p % 2 != 0 ? Negate(r) : r;
}

}  // namespace df
