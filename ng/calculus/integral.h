#pragma once
// Symbolic integrals. Every integral of the engine is definite (a missing
// bound is infinite): `integral` finds a primitive F within a small rule set
// and takes the limit of F at the upper end and of −F at the lower end. The
// rule set: sums, constant factors and linear combinations, powers of a
// linear argument, exponentials of one, sines, cosines, logarithms and the
// derivatives of the Airy functions of one, quotients by a linear argument
// or a power of one. Anything else has no primitive here and the integral
// stays as it is (numeric integration may still give its value).
//
// Primitives are built with the canonical and raw constructors and are not
// simplified; the callers simplify them.
//
// The rules whose primitive is singular where a linear argument vanishes
// (1/u, u^h with a negative h) record that zero. A definite integral with
// such a zero strictly inside is split there and the one-sided limits
// combined, so that ∫₋₁¹ 1/x² diverges instead of giving −2: an infinite end
// leaves every real zero on its side inside, and a zero's place against a
// symbolic end is the proven sign of their difference (0 lies inside
// [−p, 2p] for p > 0). A zero whose place cannot be decided keeps the
// integral. Each end is approached from inside the interval, also when the
// bounds descend; a zero at an end of an interval whose direction is not
// known needs the same answer from both sides.

#include <cstdint>
#include <optional>
#include <vector>

#include "ng/eval/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// The outcome of a definite integral.
enum class integralCode : std::uint8_t {
  NoPrimitive = 0,  // no primitive, or no split into real and imaginary parts
  EndLimitFailed = 1,
  Value = 2,
  Diverges = 3,
  PlusInfinity = 4,
  MinusInfinity = 5,
};

struct integralResult {
  integralCode code = integralCode::NoPrimitive;
  Expr value;  // for Value
};

// The integral of f over x from lo to hi; an absent bound is infinite.
integralResult integral(MemoryContext& ctx, Expr f, std::int32_t x, std::optional<Expr> lo,
                        std::optional<Expr> hi);

// Where a primitive's rules make it singular: the zeros of the linear
// arguments of 1/u and of negative powers of u, not simplified.
using singularPoints = std::vector<Expr>;

// The primitive of re + i·im (im the literal 0: of re alone).
std::optional<Expr> primitiveFunction2(MemoryContext& ctx, Expr re, Expr im, std::int32_t x,
                                       singularPoints* singular = nullptr);
// A primitive of f with respect to x.
std::optional<Expr> primitiveFunction(MemoryContext& ctx, Expr f, std::int32_t x,
                                      singularPoints* singular = nullptr);

// The slope of u when u is linear in x (a sum of terms each independent of x
// or an independent coefficient times x).
std::optional<Expr> linearRule1(MemoryContext& ctx, Expr u, std::int32_t x);
// F/a for the slope a of u: the primitive of f(a·x + b) from that of f
// applied to u.
std::optional<Expr> linearRule(MemoryContext& ctx, Expr u, Expr F, std::int32_t x);

}  // namespace ng
