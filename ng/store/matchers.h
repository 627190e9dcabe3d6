#pragma once
// Recognisers of a few fixed shapes that the simplifier, the evaluator and
// the conversion of results look for before rewriting: function-symbol
// applications, square roots, tangent and cotangent as quotients, cos a +
// i sin a, and zero and identity matrix literals. They only read the arena,
// except MatchCIS when it negates an angle. A failed match gives the integer
// 0 and false.

#include <cstdint>
#include <span>
#include <utility>

#include "ng/store/expr.h"
#include "ng/store/memory.h"

namespace ng {

constexpr bool IsSymN(Expr x) {
  return x.Type >= ExprType::SymN1 && x.Type <= ExprType::SymN4;
}

struct SymNMatch {
  SymbolName32 Name = 0;
  ExprList Arguments;
  bool Ok = false;
};
SymNMatch MatchSymN(const Memory& m, Expr x);

// The base of x^(1/2), the exponent being the quotient of the integers 1 and
// 2 (as Sqrt and the shared quotient of the run context build it).
std::pair<Expr, bool> MatchSqrt(const Memory& m, Expr x);

// a when numerator / denominator is sin a / cos a (tan a), or cos a / sin a
// (cot a), the two angles structurally equal.
std::pair<Expr, bool> MatchTanFrac(const Memory& m, Expr numerator, Expr denominator);
std::pair<Expr, bool> MatchCotFrac(const Memory& m, Expr numerator, Expr denominator);

// x = Sign * (i when Swap) * (cos Angle + i sin Angle).
struct CISMatch {
  Expr Angle;
  int Sign = 0;
  bool Swap = false;
  bool Ok = false;
};
// Recognises a two-term sum of ±cos a and ±sin a of which exactly one term
// carries the factor i; appends the negated angle when the result needs it.
CISMatch MatchCIS(Memory& m, Expr x);

// A matrix literal whose elements are all the integer 0 (flags not looked at).
bool IsMatZero(const Memory& m, Expr x);
// The first element that IsMatZero accepts.
std::pair<Expr, bool> CheckMatZero(const Memory& m, std::span<const Expr> list);

// A square matrix literal with integer 1 on the diagonal and 0 elsewhere;
// false for every other kind.
bool IsMatOne(const Memory& m, Expr x);
inline bool NotMatOne(const Memory& m, Expr x) {
  return !IsMatOne(m, x);
}

}  // namespace ng
