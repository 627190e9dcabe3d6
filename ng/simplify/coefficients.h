#pragma once
// Terms and factors read as (coefficient, rest) and rebuilt from such pairs:
// the splits behind the collection of like terms (integer coefficients),
// rational coefficients, scalar multiples and powers of matrices, and the
// list forms the product rule gathers its numeric factor with. Rebuilding
// appends raw nodes or calls the canonical constructors; it never
// simplifies. The integer split itself is shiftCoeff (ng/store/coeff_split.h).

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "ng/run/memory_context.h"
#include "ng/simplify/few_exprs.h"
#include "ng/store/coeff_split.h"
#include "ng/store/expr.h"
#include "ng/store/expr_items.h"
#include "ng/store/frac64.h"
#include "ng/store/int32.h"
#include "ng/store/memory.h"

namespace ng {

// c * r: 0 for c = 0, r for c = 1, the integer c for r = 1, the flat product
// of c and r's factors for a product r, else the canonical product (c, r).
// An integer r other than 1, or a product r led by an integer, is not a rest
// of shiftCoeff: a programming error (empty text).
Expr unshiftCoeff(MemoryContext& ctx, Int32 c, Expr r);

// The canonical product of the integer k and the factors, as Mul2L(k,
// factors) builds it, but through the list constructor, which takes a list
// already in order as it is instead of sorting a copy.
Expr coeffTimesFactors(MemoryContext& ctx, Expr k, std::span<const Expr> factors);

// (a/b reduced, rn / rd) for a quotient whose numerator and denominator split
// into (a, rn) and (b, rd) (rn alone when rd is 1, else a new raw quotient);
// (c/1, r) of shiftCoeff for anything else.
std::pair<Frac64, Expr> shiftFracCoeff(Memory& m, Expr x);
// p/q * r: for a quotient r = n/d the coefficient goes into its numerator and
// denominator; otherwise unshiftCoeff(p, r), over q when q is not 1.
Expr unshiftFracCoeff(MemoryContext& ctx, Frac64 c, Expr r);

// (s, M) for a scalar multiple s*M; (1, x) for anything else.
std::pair<Expr, Expr> shiftScalar(const Memory& m, Expr x);
// (e, M) for a matrix power M^e; (1, x) for anything else.
std::pair<Expr, Expr> shiftMatrixPower(const Memory& m, Expr x);

// The leading integer coefficient of x and x's factors without it (the
// operands of a product, else x alone).
struct CoeffFactors {
  Int32 C{1};
  ExprItems Factors;
};
// Inline, forced: every quotient and product reads its sides through it,
// and a called copy costs about what the split does.
[[gnu::always_inline]] inline CoeffFactors shiftCoeffL(const Memory& m, Expr x) {
  if (x.Type != ExprType::Mul) {
    if (x.Type == ExprType::Integer) return {Int32{x.Value}, ExprItems()};
    return {Int32{1}, ExprItems::One(x)};
  }
  const ExprList factors = m.List(x);
  if (factors[0].Type == ExprType::Integer) return {Int32{factors[0].Value}, factors.From(1)};
  return {Int32{1}, factors};
}

// The product of the integer elements and of the coefficients of the others,
// and the others' rests in order. Each product is checked: an overflow sets
// the flag and the running product becomes 0.
struct CoeffRests {
  Int32 C{1};
  FewExprs Rests;
};
CoeffRests shiftAllCoeff(const Memory& m, std::span<const Expr> list, bool* overflow);

// Whether checkNegativeCoeff would negate x, read without appending; and
// whether it would negate any element of the list. Inline: most rules test
// an exponent or a term this way first, and most have no negative sign.
inline bool hasNegativeCoeff(const Memory& m, Expr x) {
  // Only the numerator's coefficient counts.
  const Expr n = x.Type == ExprType::Div ? m.Take2(x)[0] : x;
  return shiftCoeff(m, n).first.Negative();
}
bool hasNegativeCoeff(MemoryContext& ctx, std::span<const Expr> list);

// -x through the integer coefficient of x (for a quotient: of its
// numerator), for an x whose coefficient is negative.
Expr negatedByCoeff(MemoryContext& ctx, Expr x);

// -x and true when x (for a quotient: its numerator) has a negative integer
// coefficient; x and false otherwise.
inline std::pair<Expr, bool> checkNegativeCoeff(MemoryContext& ctx, Expr x) {
  if (!hasNegativeCoeff(ctx.Mem(), x)) return {x, false};
  return {negatedByCoeff(ctx, x), true};
}

// Integer radicals n^(1/q) grouped by index q. Both lists are the usual
// few, on the stack: every general product reads its factors through here.
struct RootGroups {
  // (q, product of the n of index q), ascending in q.
  boost::container::small_vector<std::pair<std::int32_t, Int32>, 4> Groups;
  // The other elements, in order.
  FewExprs Others;
};
// Every power n^(1/q) with an integer literal n > 0 and an exponent that is a
// quotient of integer literals joins group q (its product tested for
// overflow: the flag is set and the product becomes 0). With fewer than two
// such powers there are no groups and Others is the whole list. An exponent
// p/q with p other than 1 is not canonical: a programming error (empty text).
RootGroups shiftAllRootNum(const Memory& m, std::span<const Expr> list, bool* overflow);

// The terms of a matrix sum, or x alone.
inline ExprItems matUnAdd(const Memory& m, Expr x) {
  if (x.Type == ExprType::MatAdd) return m.List(x);
  return ExprItems::One(x);
}

}  // namespace ng
