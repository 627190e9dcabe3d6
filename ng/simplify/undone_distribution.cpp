#include "ng/simplify/undone_distribution.h"

#include <cstdint>
#include <optional>

#include <boost/container/small_vector.hpp>

#include "ng/simplify/few_exprs.h"
#include "ng/simplify/product_rule.h"
#include "ng/simplify/shape_matchers.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/expr_items.h"
#include "ng/store/int32.h"
#include "ng/store/num_quotient.h"

namespace ng {

namespace {

bool plainBase(Expr b) {
  return (b.Type == ExprType::Symbol && b.Value != kSymI) || opaqueFactor(b.Type);
}

// An exponent that the extraction of common factors splits into its terms
// and rebuilds as it was, and that has no negative coefficient: a positive
// integer or integer fraction, a symbol, a function, a power, a product
// without an integer below 1 and without a sum factor (which distribution
// would multiply out).
bool plainExponent(const Memory& m, Expr u) {
  switch (u.Type) {
    case ExprType::Integer:
      return u.Value >= 1;
    case ExprType::Symbol:
    case ExprType::Pow:
      return true;
    case ExprType::Div: {
      const NumQuotient q = unDivNum(m, u);
      return q.Ok && q.P >= 1 && q.Q >= 2 && Coprime(q.P, q.Q);
    }
    case ExprType::Mul:
      for (const Expr f : m.List(u)) {
        if (f.Type == ExprType::Add || (f.Type == ExprType::Integer && f.Value < 1)) return false;
      }
      return true;
    default:
      return opaqueFactor(u.Type);
  }
}

// The base of a factor that the product rule only multiplies in: a symbol
// other than i, a function, a power of such a base, or a root of a sum
// (which no policy that leaves products alone expands).
std::optional<Expr> plainFactorBase(const Memory& m, Expr f) {
  if (f.Type == ExprType::Pow) {
    const auto [b, u] = m.Take2(f);
    if (plainBase(b) && plainExponent(m, u)) return b;
    if (b.Type == ExprType::Add && u.Type == ExprType::Div && plainExponent(m, u)) return b;
    return std::nullopt;
  }
  if (plainBase(f)) return f;
  return std::nullopt;
}

// The exponent of a plain factor when it is a positive integer (1 for the
// bare base), else 0.
std::int32_t integerExponent(const Memory& m, Expr f) {
  if (f.Type != ExprType::Pow) return 1;
  const Expr u = m.Take2(f)[1];
  return u.Type == ExprType::Integer && u.Value >= 1 ? u.Value : 0;
}

}  // namespace

int SumFactorCount(const Memory& m, Expr x) {
  int sums = 0;
  for (const Expr f : m.List(x)) sums += f.Type == ExprType::Add ? 1 : 0;
  return sums;
}

bool distributionUndone(MemoryContext& ctx, Expr x) {
  if (x.Type != ExprType::Mul || ctx.opt().ExpandPolicy != 0) return false;
  const Memory& m = ctx.Mem();
  // Most products hold no sum, or more than one: a scan of the kinds tells.
  if (SumFactorCount(m, x) != 1) return false;
  const ExprList factors = m.List(x);
  std::int64_t c = 1;
  Expr sum{};
  FewExprs bases;
  // Per base of the other factors: its exponent when a positive integer
  // (else 0), and how many terms of the sum hold it.
  boost::container::small_vector<std::int32_t, 8> exponents;
  for (int i = 0; i < factors.size(); ++i) {
    const Expr f = factors[i];
    if (f.Type == ExprType::Integer) {
      if (i != 0) return false;
      c = f.Value;
      continue;
    }
    if (f.Type == ExprType::Add) {
      sum = f;
      continue;
    }
    const std::optional<Expr> b = plainFactorBase(m, f);
    if (!b) return false;
    bases.push_back(*b);
    exponents.push_back(integerExponent(m, f));
  }
  boost::container::small_vector<int, 8> holding(bases.size(), 0);
  const ExprType rewritten = rewrittenSquareKind(ctx.opt());
  if (sum.Type != ExprType::Add || (bases.empty() && c == 1)) return false;
  const ExprList terms = m.List(sum);
  for (const Expr t : terms) {
    std::int64_t ct = 1;
    ExprItems rest = ExprItems::One(t);
    if (t.Type == ExprType::Integer) {
      ct = t.Value;
      rest = ExprItems();
    } else if (t.Type == ExprType::Mul) {
      const ExprList tf = m.List(t);
      if (tf[0].Type == ExprType::Integer) {
        ct = tf[0].Value;
        rest = ExprItems(tf).From(1);
      } else {
        rest = ExprItems(tf);
      }
    }
    // The coefficient of the distributed term must not overflow, as the
    // product rule would report.
    if (!IsInt32(c * ct)) return false;
    for (const Expr f : rest) {
      const std::optional<Expr> b = plainFactorBase(m, f);
      if (!b) return false;
      // Bases are told apart as the rule's basis tells them apart. A base
      // that meets one of the other factors is merged into one power: the
      // extraction takes the smaller exponent back out, which is the
      // other factor's own when both are positive integers and some term
      // lacks the base (x (1 + x) = x + x^2 = x (1 + x)).
      for (std::size_t j = 0; j < bases.size(); ++j) {
        if (ctx.Compare(*b, bases[j]) != 0) continue;
        const std::int32_t e = integerExponent(m, f);
        if (exponents[j] == 0 || e == 0 || !IsInt32(std::int64_t{exponents[j]} + e)) return false;
        // The merged power of a sine is rewritten (sin^2 t is 1 - cos^2 t;
        // the cosine under the sine-squared preference): the distributed
        // term is then no product of the merged factors.
        if (b->Type == rewritten) return false;
        ++holding[j];
      }
    }
  }
  for (const int n : holding) {
    if (n >= terms.size()) return false;
  }
  // The round trip's canonical constructors sort what they rebuild.
  return ctx.InOrder(factors) && ctx.InOrder(terms);
}

}  // namespace ng
