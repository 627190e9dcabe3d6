#pragma once
// Recognisers of the shapes that the power, quotient and complex-exponential
// rules rewrite: a two-term sum with square roots of integers, 1 - y^2, sine
// and cosine swapped, and a single logarithm among the factors of an
// exponent.

#include <utility>

#include "ng/run/memory_context.h"
#include "ng/run/options.h"
#include "ng/store/expr.h"
#include "ng/store/memory.h"

namespace ng {

// The two terms of u + v, each an integer or an integer times the square
// root of an integer literal, at least one of them a root: 1 + 2^(1/2),
// 3*2^(1/2) - 5^(1/2).
struct TermPair {
  Expr U;
  Expr V;
  bool Ok = false;
};
TermPair unAddNumSqrtPair(const Memory& m, Expr x);

// y of 1 - y^2 (the sum of the integer 1 and -1 times a square).
std::pair<Expr, bool> matchOneMinusSquare(const Memory& m, Expr x);

// cos t for sin t and sin t for cos t, over the same argument cell (nothing is
// appended). Another kind is a programming error ("invalid argument").
Expr switchSineCosine(Expr x);

// The function whose integer powers of 2 or more the power rule rewrites
// (sin^2 t = 1 - cos^2 t): the sine, or the cosine under the sine-squared
// preference.
inline ExprType rewrittenSquareKind(const Options& o) {
  return o.PreferSineSquared ? ExprType::Cos : ExprType::Sin;
}

// The argument y of the only logarithm to base b (structurally equal) among
// the factors of x (factor1), and the product of the other factors in order.
struct LogFactor {
  Expr Argument;
  Expr Rest;
  bool Ok = false;
};
LogFactor extractOnly1Log(MemoryContext& ctx, Expr b, Expr x);
// The same for the only complex logarithm among the factors.
LogFactor extractOnly1Clog(MemoryContext& ctx, Expr x);

}  // namespace ng
