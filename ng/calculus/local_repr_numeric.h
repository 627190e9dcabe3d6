#pragma once
// Series whose coefficients are all numbers, made in exact fractions from
// start to end: the series request builds a literal for every coefficient
// of every intermediate series and reads it back as a number at the next
// step, which costs more than the arithmetic itself.

#include <array>
#include <cstdint>
#include <optional>

#include "ng/calculus/local_rational.h"
#include "ng/calculus/local_repr.h"
#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// Through this order exp needs no factorial past 12! and no coefficient of
// a composition sums more ordered products than an expression holds: the
// highest order of the binomial series of localNumberPower.
inline constexpr std::int32_t kLocalMaxPowerOrder = 12;

// The terms 0 .. n of a power series for the binomial series.
using localPowerTerms = std::array<localRational, kLocalMaxPowerOrder + 1>;

// b_0 .. b_n of (1 + u)^y from u_1 .. u_n (u_0 is not read), each fitting a
// literal; false exactly where localNumberPower declines a base whose
// coefficients through n are u.
bool localNumberPowerOf(const localPowerTerms& u, const localRational& y, std::int32_t n,
                        localPowerTerms& b);

// What getLocalRepr's request makes of the simplified e through the order n
// (1 to 30), when e is built from x, number literals, sums, products,
// integer powers of x and number powers that the binomial series takes, and
// every coefficient on the way is a literal: the same series, with its
// literals written once at the end, times x^-k (k >= 0) as localMulOf
// through n - k would multiply it. None for anything else, or wherever the
// request would leave its exact numbers; it then goes its own way.
std::optional<localRepr> numericLocalRepr(MemoryContext& ctx, Expr e, std::int32_t x,
                                          std::int32_t n, std::int32_t k);

}  // namespace ng
