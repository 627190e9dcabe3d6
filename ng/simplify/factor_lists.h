#pragma once
// A canonical expression read as lists of factors: its numerator and
// denominator factors, the flat list of factors and reciprocals, the leading
// integer coefficients split off; and the least common multiple of two
// products, with which sums are brought over one denominator.

#include <vector>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"
#include "ng/store/expr_items.h"
#include "ng/store/int32.h"
#include "ng/store/memory.h"

namespace ng {

// Numerator and denominator factors: of a quotient n/d the operands of n and
// of d (each alone when not a product), of a product its operands, of
// anything else x alone. The lists are the arena's cells.
struct FactorPair {
  ExprItems Num;
  ExprItems Den;
};
FactorPair factor2(const Memory& m, Expr x);

// The numerator factors (none when they are just the integer 1) followed by
// 1/f for each denominator factor f: their product is x.
std::vector<Expr> factor1(MemoryContext& ctx, Expr x);

// factor2 with the first numerator factor split off as C when it is an
// integer literal (else C = 1).
struct CoeffFactorPair {
  Int32 C{1};
  ExprItems Num;
  ExprItems Den;
};
CoeffFactorPair factor3(const Memory& m, Expr x);

// factor3 with the first denominator factor split off as Cd in the same way.
struct CoeffFactorPair2 {
  Int32 Cn{1};
  Int32 Cd{1};
  ExprItems Num;
  ExprItems Den;
};
CoeffFactorPair2 factor4(const Memory& m, Expr x);

// L = lcm(a, b) with Ra = a / gcd(a, b) = L / b and Rb = b / gcd(a, b) = L / a,
// so that L = Ra * b = Rb * a. Exponents are compared as exact fractions
// (powers with integer or integer-fraction exponents; any other factor counts
// with exponent 1); the sign of L is the product of the coefficients' signs.
// Error 2 when the integer part or an exponent overflows. An operand with a
// denominator is a programming error ("invalid argument").
struct Lcm {
  Expr L;
  Expr Ra;
  Expr Rb;
};
Lcm lcm(MemoryContext& ctx, Expr a, Expr b);

}  // namespace ng
