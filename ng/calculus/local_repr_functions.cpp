// The elementary functions of a series: each is a power series in the
// series' non-constant part (compose1), with the constant part taken out
// through the function's addition theorem.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "ng/calculus/local_repr.h"
#include "ng/calculus/local_repr_views.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/int32.h"

namespace ng {

namespace {

// The largest k whose k! is an engine integer.
constexpr std::int32_t kMaxFactorial = 12;

// This and the three functions below share one signature, so localExp2 and localLogE2 can take the
// constructor for the constant part as a parameter and serve two functions each.
Expr expNode(MemoryContext& ctx, Expr c) {
  return ctx->Exp(c);
}
Expr cexpNode(MemoryContext& ctx, Expr c) {
  return ctx->Cexp(c);
}
Expr logNode(MemoryContext& ctx, Expr c) {
  return ctx->LogE(c);
}
Expr clogNode(MemoryContext& ctx, Expr c) {
  return ctx->Clog(c);
}

// sign / k!, or a raised mark when k! leaves 32 bits.
Expr factorialTerm(MemoryContext& ctx, std::int32_t k, std::int32_t sign, bool& failed) {
  // 12! = 479001600 still fits in 32 bits, 13! = 6227020800 does not. The 0 returned here only
  // fills the place: compose1 runs on to its end, and the caller must test failed afterwards and
  // drop the whole list.
  if (k > kMaxFactorial) {
    failed = true;
    return Expr::Integer(0);
  }
  bool overflow = false;
  const std::int32_t f = Factorial(k, &overflow);
  return ctx.Div(Expr::Integer(sign), Expr::Integer(f));
}

std::optional<localRepr> constantOf(MemoryContext& ctx, Expr node) {
  return createLocalRepr(ctx, 0, std::array{node});
}

// The terms of sin or cos of a series that vanishes at 0: u - u^3/3! + ...,
// 1 - u^2/2! + ...
std::optional<localRepr> sinVanishing(MemoryContext& ctx, const localRepr& u, std::int32_t n) {
  localCoefficients list(n, Expr::Integer(0));
  bool failed = false;
  // compose1 asks for each power from 1 to n / u.start, so whether this fails depends on that
  // quotient and not on n alone. A u starting at x fails from n = 13 on; one starting at x^2 gets
  // through n = 25, where the highest power asked is 12.
  u.compose1(ctx, list, n, [&](std::int32_t k) {
    if (k % 2 == 0) return Expr::Integer(0);
    // The sign alternates over the odd powers: k = 1 gives +1, k = 3 gives -1/6, k = 5 gives
    // +1/120.
    return factorialTerm(ctx, k, (k - 1) / 2 % 2 == 0 ? 1 : -1, failed);
  });
  if (failed) return std::nullopt;
  return createLocalRepr(ctx, 1, std::move(list));
}

std::optional<localRepr> cosVanishing(MemoryContext& ctx, const localRepr& u, std::int32_t n) {
  localCoefficients list(n + 1, Expr::Integer(0));
  list[0] = Expr::Integer(1);
  bool failed = false;
  // compose1 writes the coefficient of x^i to out[i - 1] and has no place for a constant term.
  // Skipping list[0] puts the coefficient of x^i at list[i] and keeps the 1 set above.
  u.compose1(ctx, std::span<Expr>(list).subspan(1), n, [&](std::int32_t k) {
    if (k % 2 == 1) return Expr::Integer(0);
    return factorialTerm(ctx, k, k / 2 % 2 == 0 ? 1 : -1, failed);
  });
  if (failed) return std::nullopt;
  return createLocalRepr(ctx, 0, std::move(list));
}

// (1·3···(2m-1)) / (k·2·4···(2m)) for k = 2m + 1, the arcsine's coefficient,
// in checked 32-bit steps.
Expr asinTerm(MemoryContext& ctx, std::int32_t k, bool& failed) {
  // For k = 5 the loop runs for j = 1 and 2: the numerator becomes 1·1·3 = 3 and the denominator
  // 5·2·4 = 40, giving 3/40. The products are not reduced on the way, so the unreduced denominator
  // sets the limit: k = 17 fits with 175472640, k = 19 is the first odd power to overflow.
  if (k % 2 == 0) return Expr::Integer(0);
  bool overflow = false;
  std::int32_t numerator = 1, denominator = k;
  for (std::int32_t j = 1; 2 * j + 1 <= k; ++j) {
    numerator = Mul(numerator, Add(2 * j, -1, &overflow), &overflow);
    denominator = Mul(denominator, 2 * j, &overflow);
  }
  if (overflow) {
    failed = true;
    return Expr::Integer(0);
  }
  return ctx.Div(Expr::Integer(numerator), Expr::Integer(denominator));
}

}  // namespace

std::optional<localRepr> localExp2(MemoryContext& ctx, constantFunction ctor,
                                   const std::optional<localRepr>& r, std::int32_t n) {
  // A series with negative powers has no expansion of this kind, so it is declined.
  if (!r || r->start < 0) return std::nullopt;
  // Without a constant term the series is its own rest: it is not copied.
  const localSlice slice = r->start > 0 ? localSlice{Expr::Integer(0), std::nullopt} : slice1(*r);
  // rest points into either r or slice, so slice has to live until compose1 is done. It is null
  // only for a series starting at 0 that has nothing beyond its constant term.
  const localRepr* rest = r->start > 0 ? &*r : slice.rest ? &*slice.rest : nullptr;
  if (!rest) return constantOf(ctx, ctor(ctx, slice.c0));
  localCoefficients list(n + 1, Expr::Integer(0));
  // The power 0 of the exponential series is set by hand, because compose1 asks for coefficients
  // from k = 1 on.
  list[0] = Expr::Integer(1);
  bool failed = false;
  rest->compose1(ctx, std::span<Expr>(list).subspan(1), n,
                 [&](std::int32_t k) { return factorialTerm(ctx, k, 1, failed); });
  if (failed) return std::nullopt;
  // exp(c0 + u) = exp(c0) exp(u), a new node of exp(c0) in every place.
  if (r->start == 0) {
    for (Expr& c : list) c = ctx.Mul({ctor(ctx, slice.c0), c});
  }
  return createLocalRepr(ctx, 0, std::move(list));
}

std::optional<localRepr> localLogE2(MemoryContext& ctx, constantFunction ctor,
                                    const std::optional<localRepr>& r, std::int32_t n) {
  // The expansion needs a constant term to divide by, so a series that starts above or below the
  // power 0 is declined, as is the zero series, which also starts at 0.
  if (!r || r->start != 0 || r->isZero()) return std::nullopt;
  localSlice slice = slice1(*r);
  if (!slice.rest) return constantOf(ctx, ctor(ctx, slice.c0));
  localCoefficients list(n + 1, Expr::Integer(0));
  // ln(c0 (1 + u/c0)) = ln c0 + ln(1 + u/c0).
  std::optional<localRepr> rest = std::move(slice.rest);
  // With c0 = 1 the logarithm of the constant is 0, which list[0] already holds, and the rest
  // needs no scaling. For 2 + x, list[0] is the logarithm node of 2 and the rest becomes x/2, so
  // x^2 gets -1/2 · (1/2)^2 = -1/8.
  if (NotOne(slice.c0)) {
    list[0] = ctor(ctx, slice.c0);
    rest = localScaled(ctx, ctx.Div(Expr::Integer(1), slice.c0), rest);
  }
  // compose1 panics on a series starting below 1, and the zero series starts at 0. A zero rest
  // therefore leaves the constant alone in the list.
  if (!rest->isZero()) {
    rest->compose1(ctx, std::span<Expr>(list).subspan(1), n, [&](std::int32_t k) {
      // The denominator is k itself, with no factorial or running product that could overflow, so
      // no failure mark is needed.
      return ctx.Div(Expr::Integer(k % 2 == 1 ? 1 : -1), Expr::Integer(k));
    });
  }
  return createLocalRepr(ctx, 0, std::move(list));
}

std::optional<localRepr> localExp(MemoryContext& ctx, const std::optional<localRepr>& r,
                                  std::int32_t n) {
  return localExp2(ctx, expNode, r, n);
}
std::optional<localRepr> localCexp(MemoryContext& ctx, const std::optional<localRepr>& r,
                                   std::int32_t n) {
  return localExp2(ctx, cexpNode, r, n);
}
std::optional<localRepr> localLogE(MemoryContext& ctx, const std::optional<localRepr>& r,
                                   std::int32_t n) {
  return localLogE2(ctx, logNode, r, n);
}
std::optional<localRepr> localClog(MemoryContext& ctx, const std::optional<localRepr>& r,
                                   std::int32_t n) {
  return localLogE2(ctx, clogNode, r, n);
}

std::optional<localRepr> localSin(MemoryContext& ctx, const std::optional<localRepr>& r,
                                  std::int32_t n) {
  if (!r || r->start < 0) return std::nullopt;
  // Without a constant term the addition theorem would only multiply by sin 0 and cos 0, so the
  // series is composed directly.
  if (r->start > 0) return sinVanishing(ctx, *r, n);
  const localSlice slice = slice1(*r);
  if (!slice.rest) return constantOf(ctx, ctx->Sin(slice.c0));
  // sin(c0 + u) = sin c0 cos u + cos c0 sin u.
  const localRepr& u = *slice.rest;
  return localAdd(ctx, localScaled(ctx, ctx->Sin(slice.c0), cosVanishing(ctx, u, n)),
                  localScaled(ctx, ctx->Cos(slice.c0), sinVanishing(ctx, u, n)));
}

std::optional<localRepr> localCos(MemoryContext& ctx, const std::optional<localRepr>& r,
                                  std::int32_t n) {
  if (!r || r->start < 0) return std::nullopt;
  if (r->start > 0) return cosVanishing(ctx, *r, n);
  const localSlice slice = slice1(*r);
  if (!slice.rest) return constantOf(ctx, ctx->Cos(slice.c0));
  // cos(c0 + u) = cos c0 cos u - sin c0 sin u.
  const localRepr& u = *slice.rest;
  // The minus sign goes into the factor sin c0, so the difference can be built with localAdd.
  return localAdd(ctx, localScaled(ctx, ctx->Cos(slice.c0), cosVanishing(ctx, u, n)),
                  localScaled(ctx, ctx->Minus(ctx->Sin(slice.c0)), sinVanishing(ctx, u, n)));
}

std::optional<localRepr> localAsin(MemoryContext& ctx, const std::optional<localRepr>& r,
                                   std::int32_t n) {
  if (!r) return std::nullopt;
  // Constants are answered before the test of start, which would otherwise turn away those
  // starting at the power 0.
  if (const std::optional<Expr> c = r->constant()) return constantOf(ctx, ctx->Asin(*c));
  // The coefficients of asinTerm belong to the expansion at 0, and no addition theorem is applied
  // here to take out a constant part. A series such as 1/2 + x is declined.
  if (r->start <= 0) return std::nullopt;
  localCoefficients list(n, Expr::Integer(0));
  bool failed = false;
  r->compose1(ctx, list, n, [&](std::int32_t k) { return asinTerm(ctx, k, failed); });
  if (failed) return std::nullopt;
  return createLocalRepr(ctx, 1, std::move(list));
}

std::optional<localRepr> localAcos(MemoryContext& ctx, const std::optional<localRepr>& r,
                                   std::int32_t n) {
  if (!r) return std::nullopt;
  if (const std::optional<Expr> c = r->constant()) return constantOf(ctx, ctx->Acos(*c));
  if (r->start <= 0) return std::nullopt;
  // acos u = pi/2 - asin u.
  const Expr halfPi = ctx->Div(Expr::Symbol(kSymPi), Expr::Integer(2));
  // At this point r starts above 0 and is not constant, so localAsin goes straight to its
  // composition. For r = x the result begins pi/2 - x - x^3/6.
  return localAdd(ctx, constantOf(ctx, halfPi),
                  localScaled(ctx, Expr::Integer(-1), localAsin(ctx, r, n)));
}

std::optional<localRepr> localAtan(MemoryContext& ctx, const std::optional<localRepr>& r,
                                   std::int32_t n) {
  if (!r) return std::nullopt;
  if (const std::optional<Expr> c = r->constant()) return constantOf(ctx, ctx->Atan(*c));
  if (r->start <= 0) return std::nullopt;
  localCoefficients list(n, Expr::Integer(0));
  r->compose1(ctx, list, n, [&](std::int32_t k) {
    if (k % 2 == 0) return Expr::Integer(0);
    // The signs alternate over the odd powers, as in u - u^3/3 + u^5/5.
    return ctx.Div(Expr::Integer((k - 1) / 2 % 2 == 0 ? 1 : -1), Expr::Integer(k));
  });
  return createLocalRepr(ctx, 1, std::move(list));
}

}  // namespace ng
