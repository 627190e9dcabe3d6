#pragma once
// Exact truncated Laurent series of an expression in one symbol about 0, with
// finitely many negative powers: what the approximation request shows (about
// 0, or about infinity through the reciprocal of the variable) and what the
// limits fall back on for their indeterminate forms (ng/calculus/limit.h).
//
// A series made for an order n (0 to 30) is exact through the power n:
// powers up to n past the end of its list have the coefficient 0. Terms
// above n may be present (sums are not truncated) and promise nothing.
// Coefficients are engine expressions of the run's arena, each simplified;
// the first and the last are not the literal 0, except in the zero series,
// which is exactly start 0 with the single coefficient 0.
//
// Every operation gives a series or none (std::nullopt); none raises an
// engine failure of its own. The simplifier's failures pass through, and so
// does ErrorType::TooManyOperands when a coefficient would sum more than
// 32767 products.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "ng/calculus/local_coefficients.h"
#include "ng/eval/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// The highest order a series is made for; asking a producer for more gives
// none.
inline constexpr std::int32_t kLocalMaxOrder = 30;
// The most that the poles of the two factors of a product may shift the
// exponents by, and the highest order at which a denominator may vanish.
inline constexpr std::int32_t kLocalMaxShift = 10;

// The coefficient of one term of a power series in u, asked for the power k
// of u; it may raise its caller's failure mark instead.
using coefficientFunction = std::function<Expr(std::int32_t k)>;

struct localRepr {
  // The power of the first coefficient; coeff[k] belongs to start + k.
  std::int32_t start = 0;
  localCoefficients coeff;

  // The coefficient of the power e: the literal 0 outside the list.
  Expr get(std::int64_t e) const {
    const std::int64_t k = e - start;
    return k >= 0 && k < static_cast<std::int64_t>(coeff.size()) ? coeff[k] : Expr::Integer(0);
  }
  // The one coefficient of a series that is a constant (start 0, one
  // coefficient).
  std::optional<Expr> constant() const {
    if (start != 0 || coeff.size() != 1) return std::nullopt;
    return coeff[0];
  }
  bool isZero() const {
    const std::optional<Expr> c = constant();
    return c && IsZero(*c);
  }

  // The coefficients of c(1)·u + c(2)·u^2 + ... with u this series, through
  // the power n, into out[0] .. out[n - 1] (raw: the caller simplifies
  // them). A negative n is a programming error ("invalid argument"), and so
  // ("invalid usage") is a start below 1. c is asked once for each power a of
  // u that can reach n (a·start <= n), whether or not a term came of it.
  void compose1(MemoryContext& ctx, std::span<Expr> out, std::int32_t n,
                const coefficientFunction& c) const;
};

// The series of one fixed expression through the order it is asked for.
using localProducer = std::function<std::optional<localRepr>(std::int32_t order)>;

// The producer's series through an order, or none above kLocalMaxOrder.
std::optional<localRepr> localMaxChecked(const localProducer& f, std::int64_t order);

// The series of the first order from `from` through `to` at which f's
// series is not zero and starts at or below that order, so that its leading
// term is exact; none when f has no series there or vanishes through `to`.
struct localLeading {
  localRepr series;
  std::int32_t order;
};
std::optional<localLeading> localFirstTerm(const localProducer& f, std::int32_t from,
                                           std::int32_t to);

// The series of e in the symbol x through the order n (0 to 30, else a
// programming error: "invalid argument"). e is simplified first; an e
// independent of x is its own constant series.
std::optional<localRepr> getLocalRepr(MemoryContext& ctx, Expr e, std::int32_t n, std::int32_t x);

// The canonical series of the list starting at the power s: each element
// simplified, literal zeros dropped at both ends. A list handed over is
// reused for the series.
localRepr createLocalRepr(MemoryContext& ctx, std::int32_t s, std::span<const Expr> list);
localRepr createLocalRepr(MemoryContext& ctx, std::int32_t s, localCoefficients&& list);

// Arithmetic; none in gives none out.
std::optional<localRepr> localScaled(MemoryContext& ctx, Expr c, const std::optional<localRepr>& r);
std::optional<localRepr> localAdd(MemoryContext& ctx, const std::optional<localRepr>& r1,
                                  const std::optional<localRepr>& r2);
// Products and reciprocals take producers: a pole on one side needs the
// other side, or the denominator, through a higher order.
std::optional<localRepr> localMul(MemoryContext& ctx, std::int32_t n, const localProducer& a,
                                  const localProducer& b);
std::optional<localRepr> localReciprocal(MemoryContext& ctx, std::int32_t n,
                                         const localProducer& f);
// The product through the order n of two series that are already as long as
// their poles need: what localMul does once it has asked its producers.
std::optional<localRepr> localMulOf(MemoryContext& ctx, std::int32_t n, const localRepr& a,
                                    const localRepr& b);

// The raw node of a function applied to a constant term.
using constantFunction = Expr (*)(MemoryContext& ctx, Expr c);

// exp and ln of a series through the order n, the constant term going into
// the node that ctor builds; exp needs no pole, ln a non-zero constant term.
std::optional<localRepr> localExp2(MemoryContext& ctx, constantFunction ctor,
                                   const std::optional<localRepr>& r, std::int32_t n);
std::optional<localRepr> localLogE2(MemoryContext& ctx, constantFunction ctor,
                                    const std::optional<localRepr>& r, std::int32_t n);
// With the real (e^c, ln c) and the complex (cexp c, clog c) nodes.
std::optional<localRepr> localExp(MemoryContext& ctx, const std::optional<localRepr>& r,
                                  std::int32_t n);
std::optional<localRepr> localCexp(MemoryContext& ctx, const std::optional<localRepr>& r,
                                   std::int32_t n);
std::optional<localRepr> localLogE(MemoryContext& ctx, const std::optional<localRepr>& r,
                                   std::int32_t n);
std::optional<localRepr> localClog(MemoryContext& ctx, const std::optional<localRepr>& r,
                                   std::int32_t n);

// b^y for a number y and a series b of numbers whose constant term is 1,
// through the order n: the series that exp(y ln b) gives, made without its
// compositions. None where that way could fail or leave the range of its
// numbers; the caller then takes it.
std::optional<localRepr> localNumberPower(MemoryContext& ctx, const localRepr& base, Expr exponent,
                                          std::int32_t n);

// b^y for a number y > 0 where exp(y ln b) has no series or no value: the
// series first, of b through the order n (produced by base), starts at a
// power s other than 0, vanishes through n, or has a constant term known
// to be negative. Then b = c x^s (1 + v) and b^y = c^y x^(s y) (1 + v)^y,
// c^y as the power rules give it (a negative c follows them), x^(s y) an
// integer power or none; an even root of x^s is |x|^(s/q), which takes
// the sign of the variable (variableSign, 0 when it is not known).
// first is b's series through firstOrder (n, or less where only a
// vanishing b's first terms could be made).
std::optional<localRepr> localLeadingPower(MemoryContext& ctx, const localProducer& base,
                                           const localRepr& first, std::int32_t firstOrder,
                                           Expr exponent, std::int32_t n, int variableSign);

// The elementary functions of a series through the order n: sine and cosine
// of a series without a pole; the inverse functions of a constant or of a
// series that vanishes at 0.
std::optional<localRepr> localSin(MemoryContext& ctx, const std::optional<localRepr>& r,
                                  std::int32_t n);
std::optional<localRepr> localCos(MemoryContext& ctx, const std::optional<localRepr>& r,
                                  std::int32_t n);
std::optional<localRepr> localAsin(MemoryContext& ctx, const std::optional<localRepr>& r,
                                   std::int32_t n);
std::optional<localRepr> localAcos(MemoryContext& ctx, const std::optional<localRepr>& r,
                                   std::int32_t n);
std::optional<localRepr> localAtan(MemoryContext& ctx, const std::optional<localRepr>& r,
                                   std::int32_t n);

}  // namespace ng
