#pragma once
// Exact limits, one cluster of operations that call one another:
//
//   * the entries: the limit of a real expression as its variable tends to a
//     point (from below, from above or from both sides) or to -∞, +∞ or an
//     infinity without sign, found by substituting point + ε or 1/ε, where ε
//     is an auxiliary symbol whose range says the direction;
//   * limitEps, the limit as ε tends to 0, one rule per node kind, which
//     combines the limits of the operands with the small algebra of limit
//     records below;
//   * the indeterminate forms that algebra cannot decide (0/0, ∞/∞, 0·∞,
//     opposite zeros or infinities added, zeros or infinities without sign),
//     resolved by the local series (ng/calculus/local_repr.h), a logarithm or power
//     rewrite, or l'Hôpital's rule guarded by a complexity measure;
//   * limits in a complex variable, taken from the local series alone.
//
// A missing record (std::nullopt) means that no limit was found; the callers
// turn it into their engine failures. Records are values made anew and
// never changed. The simplifier's failures, and ErrorType::NotDifferentiable
// from l'Hôpital's rule, pass through unchanged.
//
// The recursion among these operations nests at most kMaxLimitDepth deep;
// deeper, the evaluation fails with ErrorType::RecursionTooDeep instead of
// the stack.

#include <cstdint>
#include <optional>

#include "ng/eval/error.h"
#include "ng/eval/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

enum class limitKind : std::uint8_t {
  Zero = 0,
  Finite = 1,   // a finite value other than 0
  Bounded = 2,  // bounded without a limit: it oscillates
  Infinite = 3,
};

// The limit of one real expression as ε tends to 0 from the chosen side.
struct limit {
  limitKind kind = limitKind::Zero;
  // Zero: the side of approach (+1 from above, -1 from below, 0 unknown);
  // finite: the value's sign (0 unknown); bounded: +1 or -1 when the
  // expression keeps that sign; infinite: +∞, -∞, or 0 without sign.
  int sign = 0;
  // The value of a finite limit, simplified.
  Expr val;
  // The expression whose limit this is; the indeterminate forms rebuild
  // expressions from it.
  Expr src;
};

// The nesting that limitEps and the indeterminate forms may reach together.
inline constexpr int kMaxLimitDepth = 2000;

// "discrete limit variable": a limit in a variable that takes only integer
// values is not supported. It fails the one evaluation as a limit that was
// not found, quoting the variable.
class DiscreteLimitVariable : public Error {
 public:
  explicit DiscreteLimitVariable(ng::Expr variable) : Error(ErrorType::LimitNotFound, variable) {}
  const char* what() const noexcept override { return "discrete limit variable"; }
};

// --- Entries ------------------------------------------------------------------

struct limitResult {
  std::optional<limit> Limit;
  // False when the body could not be written in ε (a substitution that was
  // not exact): the caller keeps the limit as it is.
  bool Substituted = false;
};

// The limit of body as the symbol x tends to the point from the direction d
// (-1 from below, 0 both sides, +1 from above). At the point 0 a variable of
// known sign sets the side: a two-sided limit becomes one-sided, the other
// side fails with ErrorType::LimitDirectionContradicts.
limitResult getLimitToValue(MemoryContext& ctx, Expr point, int d, std::int32_t x, Expr body);
// The limit at -∞ (d = -1), +∞ (+1) or an infinity without sign (0), the
// variable's sign aligning d as above.
limitResult getLimitToInfinity(MemoryContext& ctx, int d, std::int32_t x, Expr body);

// With the sign s of the variable: d = 0 becomes s; a non-zero d other than
// a non-zero s fails with ErrorType::LimitDirectionContradicts quoting x.
void alignLimitSign(MemoryContext& ctx, int& d, std::int32_t x);
// The auxiliary symbol of a direction is realEpsilon (ng/symbols/symbol_code.h):
// positive (-51) from above, negative (-52) from below, real of either sign
// (-50) from both sides.

// The limit of re + i·im from the limits of both parts (im the literal 0:
// of re alone). A d other than -1, 0, +1 is a programming error ("invalid
// argument").
std::optional<limit> limitEps2(MemoryContext& ctx, Expr re, Expr im, std::int32_t eps, int d);
// limitEps; a two-sided limit not found as a whole is the common value of
// both one-sided limits when they are finite and structurally equal.
std::optional<limit> limitEps1(MemoryContext& ctx, Expr e, std::int32_t eps, int d);

// --- The per-kind recursion ---------------------------------------------------

// The limit of e as eps tends to 0 from the direction d. repeat forbids
// l'Hôpital's rule within (it is set after a step that made the expression
// no simpler) and is passed on to every nested limit.
std::optional<limit> limitEps(MemoryContext& ctx, Expr e, std::int32_t eps, int d, bool repeat);

// +1 or -1 when e, a bounded oscillation as eps tends to 0, stays on that
// side of 0 and clear of it: a sum of a rational value, terms that vanish
// and sines and cosines (times numbers) whose bounds together stay below
// the value's size, as 2 + sin(1/ε); 0 when that is not shown.
int limitBoundedSide(MemoryContext& ctx, Expr e, std::int32_t eps, int d, bool repeat);

// --- Records and their algebra ------------------------------------------------

limit limitZero(int sign, Expr src);
limit limitBounded(int sign, Expr src);
limit limitInf(int sign, Expr src);
// L's kind (and value) with another sign and src.
limit limitFrom(const limit& l, int sign, Expr src);
// The limit of a value: v simplified; the literal 0 gives a zero (sign 0),
// anything else a finite limit with the value's inferred sign.
limit limitFinite(MemoryContext& ctx, Expr v, Expr src);

// e^L and ln L (natural logarithm), their src the raw power and logarithm.
std::optional<limit> limitExp(MemoryContext& ctx, const std::optional<limit>& l);
std::optional<limit> limitLogE(MemoryContext& ctx, const std::optional<limit>& l);

// Products, sums and quotients of two limits; the indeterminate ones go to
// the operations below. A missing operand gives none.
std::optional<limit> limitMul(MemoryContext& ctx, const std::optional<limit>& p,
                              const std::optional<limit>& q, std::int32_t eps, int d, bool repeat);
std::optional<limit> limitAdd(MemoryContext& ctx, const std::optional<limit>& p,
                              const std::optional<limit>& q, std::int32_t eps, int d, bool repeat);
std::optional<limit> limitDiv(MemoryContext& ctx, const std::optional<limit>& p,
                              const std::optional<limit>& q, std::int32_t eps, int d, bool repeat);
// limitDiv with the quotient's src given.
std::optional<limit> limitDiv1(MemoryContext& ctx, const std::optional<limit>& p,
                               const std::optional<limit>& q, Expr src, std::int32_t eps, int d,
                               bool repeat);

// --- Indeterminate forms ------------------------------------------------------
// Each returns a record of src (the sum, product or quotient of p's and q's
// expressions) or none.

// From the series of src in eps through order 1 (5 when that is the zero
// series): its leading power and coefficient.
std::optional<limit> limitIndetLocalRepr(MemoryContext& ctx, Expr src, std::int32_t eps, int d);
// Two zeros of opposite signs added.
std::optional<limit> limitIndetAddZero(MemoryContext& ctx, const limit& p, const limit& q, Expr src,
                                       std::int32_t eps, int d, bool repeat);
// +∞ and -∞ added.
std::optional<limit> limitIndetAddInf(MemoryContext& ctx, const limit& p, const limit& q, Expr src,
                                      std::int32_t eps, int d, bool repeat);
// A zero p times an infinite q.
std::optional<limit> limitIndetMulZeroInf(MemoryContext& ctx, const limit& p, const limit& q,
                                          Expr src, std::int32_t eps, int d, bool repeat);
// p over q, both zero or both infinite.
std::optional<limit> limitIndetDiv(MemoryContext& ctx, const limit& p, const limit& q, Expr src,
                                   std::int32_t eps, int d, bool repeat);
// u^w / v^w for simplified powers with one exponent w that depends on eps,
// as e^(w ln(u/v)); none for any other quotient.
std::optional<limit> limitPowerQuotient(MemoryContext& ctx, Expr numerator, Expr denominator,
                                        Expr src, std::int32_t eps, int d, bool repeat);
// l'Hôpital's rule: the limit of numerator' / denominator' (in eps), taken
// without a further step unless that quotient measures less than src; none
// when repeat is set.
std::optional<limit> limitIndetDivBySlope(MemoryContext& ctx, Expr numerator, Expr denominator,
                                          Expr src, std::int32_t eps, int d, bool repeat);
// The complexity of e with respect to eps by which l'Hôpital's rule decides
// whether a step made progress (non-negative).
double measure(MemoryContext& ctx, Expr e, std::int32_t eps);

// --- Limits in a complex variable ---------------------------------------------

enum class limitKindZ : std::uint8_t { Finite = 0, Divergent = 1 };

struct limitZ {
  limitKindZ kind = limitKindZ::Finite;
  Expr val;  // for Finite
};

// The limit as the complex variable tends to the point (through point + s,
// s the auxiliary complex symbol -53) or to infinity (through 1/s); none
// when the body does not hold the variable, the substitution is not exact
// or the series of the body has no limit.
std::optional<limitZ> getLimitToValueZ(MemoryContext& ctx, Expr point, std::int32_t variable,
                                       Expr body);
std::optional<limitZ> getLimitToInfinityZ(MemoryContext& ctx, std::int32_t variable, Expr body);
// From the series of e in s through order 6.
std::optional<limitZ> limitEpsZ(MemoryContext& ctx, Expr e, std::int32_t s);

}  // namespace ng
