#pragma once
// Exact cosines and sines of the special angles: the rational multiples of pi
// whose denominator divides 12 (steps of 15 degrees). The values are raw
// expressions built afresh on every call, for the calling rules to simplify:
// quotients of integers and square roots of 2, 3 and 6.

#include <cstdint>
#include <optional>
#include <vector>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"
#include "ng/store/frac64.h"

namespace ng {

// The cosine and sine of one angle, in that order.
struct AngleXY {
  Expr Cos;
  Expr Sin;
};

// p/q, reduced, when x is the canonical form of pi * p / q: pi, an integer
// multiple c pi, either over an integer literal, or the integer 0 (0/1);
// a leading coefficient -1 negates. None for anything else.
std::optional<Frac64> fracPi(MemoryContext& ctx, Expr x);

// The cosine and sine of pi * p / q for q > 0 dividing 12; none for another
// q. The angle is reduced to one turn in 64-bit arithmetic, so every p is
// taken.
std::optional<AngleXY> specialAngleFracPiXY(MemoryContext& ctx, std::int32_t p, std::int32_t q);

// specialAngleFracPiXY of fracPi(x).
std::optional<AngleXY> specialAngleXY(MemoryContext& ctx, Expr x);

// For x = t + rest, read as its additive terms (dispatchDenominator) of which
// exactly one, t, is a special angle: cos t, sin t and the canonical sum of
// the other terms. None for a single term and for none or several special
// terms.
struct SeparatedAngle {
  AngleXY XY;
  Expr Rest;
};
std::optional<SeparatedAngle> separateSpecialAngleXY(MemoryContext& ctx, Expr x);

}  // namespace ng
