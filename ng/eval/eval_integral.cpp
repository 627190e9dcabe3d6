// Exact evaluation of integral nodes: the evaluated integrand handed to the
// symbolic integrator, whose verdict becomes a value, a failure or the kept
// node.

#include "ng/calculus/integral.h"
#include "ng/eval/bound_variable.h"
#include "ng/eval/eval_binders.h"
#include "ng/run/error.h"
#include "ng/simplify/inspect.h"
#include "util/panic.h"

namespace ng {

// Evaluates the bounds under the full map and the integrand without the variable's definition,
// then turns the integrator's verdict into a result. An absent bound stays an empty optional and
// stands for an infinite end.
Expr evalIntegral(MemoryContext& ctx, Expr x, const Definitions& defs) {
  const IntParts parts = ctx->TakeInt(x);
  std::optional<Expr> lo, hi;
  if (parts.Lower) lo = eval1(ctx, *parts.Lower, defs);
  if (parts.Upper) hi = eval1(ctx, *parts.Upper, defs);
  const RebuildRule rebuild = [&ctx, lo, hi](Expr var, Expr body) {
    return ctx->Int(var, lo, hi, body);
  };
  const ConstantBodyRule constant = [&ctx, x, lo, hi](Expr body) -> Expr {
    // A constant integrand over finite bounds is body · (upper − lower), so from 2 to 5 it gives
    // body · (5 − 2).
    if (lo && hi) return ctx.Mul({body, ctx->Sub(*hi, *lo)});
    // Nothing over an infinite interval is still nothing.
    if (IsZero(body)) return body;
    // Over an infinite interval a nonzero constant diverges, and its sign picks the failure; a
    // sign that cannot be told gives the plain divergence.
    const int s = inferSign(ctx, body);
    ctx.Error1(s > 0   ? ErrorType::IntegralDivergesPlus
               : s < 0 ? ErrorType::IntegralDivergesMinus
                       : ErrorType::IntegralDiverges,
               x);
  };
  Expr body = parts.Integrand;
  const BoundVariable bound =
      resolveBoundVariable(ctx, parts.Variable, body, defs, constant, rebuild);
  if (!bound.Resolved) return bound.Result;

  const Expr g = eval1(ctx, body, defs.Deleted(bound.Code));
  const integralResult r = integral(ctx, g, bound.Code, lo, hi);
  // The failing cases have no break and rely on Error1 not returning.
  switch (r.code) {
    case integralCode::NoPrimitive:
      return boundFallback(ctx, bound.Code, g, constant, rebuild);
    case integralCode::EndLimitFailed:
      ctx.Error1(ErrorType::IntegralEndLimitNotFound, x);
    case integralCode::Value:
      // The value is free of the binding, so definitions hidden from the integrand apply again
      // here.
      return eval1(ctx, r.value, defs);
    case integralCode::Diverges:
      ctx.Error1(ErrorType::IntegralDiverges, x);
    case integralCode::PlusInfinity:
      ctx.Error1(ErrorType::IntegralDivergesPlus, x);
    case integralCode::MinusInfinity:
      ctx.Error1(ErrorType::IntegralDivergesMinus, x);
  }
  util::Panic("");
}

}  // namespace ng
