// Substitution of a series u (vanishing at 0) into a power series
// c(1)·u + c(2)·u^2 + ...: the coefficient of x^i sums, for each power a,
// c(a) times the products u_e1···u_ea over the ordered exponent tuples
// (e1, ..., ea) that add up to i.
//
// Written out tuple by tuple that sum grows exponentially with the order.
// Tuples that differ only in the order of their exponents have the same
// product (the canonical product sorts its factors), so each multiset of
// exponents is built once, times the number of its orderings, and only
// exponents whose coefficient is not the literal 0 take part (a tuple with
// a zero factor adds nothing). The number of ordered tuples is still
// counted, so a coefficient that would sum more than 32767 products fails as
// it would have. A term whose c(a) is the literal 0 is not built, and
// numbers are summed as exact fractions (ng/calculus/local_rational.h).

#include <algorithm>
#include <boost/container/small_vector.hpp>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ng/calculus/local_rational.h"
#include "ng/calculus/local_repr.h"
#include "ng/run/error.h"
#include "ng/store/memory.h"
#include "util/panic.h"

namespace ng {

namespace {

// Above this many ordered tuples a coefficient cannot be summed.
constexpr std::int64_t kTupleCap = Memory::kMaxOperands + 1;

// Lists of at most one entry per power through the order (30) stay inline.
constexpr std::size_t kInline = 32;
template <class T>
using inlineList = boost::container::small_vector<T, kInline>;

// The exponents of u with a coefficient other than the literal 0, up to n.
struct nonZeroTerms {
  inlineList<std::int32_t> exponents;
  inlineList<Expr> coefficients;
};

// (a, i): the ordered a-tuples of the exponents adding up to i, capped at
// kTupleCap; one block for the whole table.
class tupleCounts {
 public:
  tupleCounts(const nonZeroTerms& terms, std::int32_t maxA, std::int32_t n)
      : width_(n + 1), counts_(static_cast<std::size_t>(maxA + 1) * (n + 1), 0) {
    counts_[0] = 1;
    for (std::int32_t a = 1; a <= maxA; ++a) {
      for (std::int32_t i = 0; i <= n; ++i) {
        std::int64_t c = 0;
        for (const std::int32_t e : terms.exponents) {
          if (e > i) break;
          c = std::min(kTupleCap, c + (*this)(a - 1, i - e));
        }
        counts_[static_cast<std::size_t>(a) * width_ + i] = c;
      }
    }
  }

  std::int64_t operator()(std::int32_t a, std::int32_t i) const {
    return counts_[static_cast<std::size_t>(a) * width_ + i];
  }

 private:
  std::size_t width_;
  std::vector<std::int64_t> counts_;
};

// The multisets of a exponents adding up to i, each handed to the visitor
// with its multiplicities and its number of orderings a! / (k1! k2! ...).
class multisetWalk {
 public:
  explicit multisetWalk(const nonZeroTerms& terms)
      : terms_(terms), multiplicity_(terms.exponents.size(), 0) {}

  template <class Visit>
  void run(std::int32_t a, std::int32_t i, Visit&& visit) {
    walk(0, a, i, a, visit);
  }

 private:
  template <class Visit>
  void walk(std::size_t j, std::int32_t count, std::int32_t total, std::int32_t a, Visit& visit) {
    if (count == 0) {
      if (total == 0) {
        visit(std::span<const std::int32_t>(multiplicity_.data(), multiplicity_.size()),
              orderings(a));
      }
      return;
    }
    if (j == terms_.exponents.size()) return;
    const std::int32_t low = terms_.exponents[j], high = terms_.exponents.back();
    if (std::int64_t{total} < std::int64_t{count} * low ||
        std::int64_t{total} > std::int64_t{count} * high) {
      return;
    }
    for (std::int32_t k = std::min(count, total / low); k >= 0; --k) {
      multiplicity_[j] = k;
      walk(j + 1, count - k, total - k * low, a, visit);
    }
    multiplicity_[j] = 0;
  }

  // Built up as a product of binomials; below kTupleCap, the number of all
  // ordered tuples.
  std::int32_t orderings(std::int32_t a) const {
    std::int64_t n = 1, placed = 0;
    for (const std::int32_t k : multiplicity_) {
      for (std::int32_t t = 1; t <= k; ++t) n = n * ++placed / t;
    }
    util::Assert(placed == a && n < kTupleCap, "");
    return static_cast<std::int32_t>(n);
  }

  const nonZeroTerms& terms_;
  inlineList<std::int32_t> multiplicity_;
};

// The coefficient of x^i from the c(a) asked for it, as a raw expression.
Expr composedTerm(MemoryContext& ctx, const nonZeroTerms& terms, multisetWalk& walk,
                  std::span<const Expr> cs, const tupleCounts& counts, std::int32_t i) {
  std::vector<Expr> byPower, products, factors;
  for (std::int32_t a = 1; a <= static_cast<std::int32_t>(cs.size()); ++a) {
    if (IsZero(cs[a - 1]) || counts(a, i) == 0) continue;
    products.clear();
    walk.run(a, i, [&](std::span<const std::int32_t> multiplicity, std::int32_t orderings) {
      factors.clear();
      for (std::size_t j = 0; j < multiplicity.size(); ++j) {
        factors.insert(factors.end(), multiplicity[j], terms.coefficients[j]);
      }
      if (orderings > 1) factors.push_back(Expr::Integer(orderings));
      products.push_back(ctx.MulL(factors));
    });
    byPower.push_back(ctx.Mul({cs[a - 1], ctx.AddL(products)}));
  }
  return ctx.AddL(byPower);
}

// The same sum in exact fractions, when the coefficients and every c(a) are
// numbers; none when they are not or the sum leaves the fractions' range.
// numericCs[a - 1] is c(a) as a fraction, when it is a number.
std::optional<Expr> composedNumber(MemoryContext& ctx, std::span<const localRational> coefficients,
                                   multisetWalk& walk, std::span<const Expr> cs,
                                   std::span<const std::optional<localRational>> numericCs,
                                   const tupleCounts& counts, std::int32_t i) {
  localRational sum;
  bool ok = true;
  for (std::int32_t a = 1; ok && a <= static_cast<std::int32_t>(cs.size()); ++a) {
    if (IsZero(cs[a - 1]) || counts(a, i) == 0) continue;
    const std::optional<localRational>& ca = numericCs[a - 1];
    if (!ca) return std::nullopt;
    localRational products;
    walk.run(a, i, [&](std::span<const std::int32_t> multiplicity, std::int32_t orderings) {
      localRational p = localRational::Integer(orderings);
      for (std::size_t j = 0; ok && j < multiplicity.size(); ++j) {
        for (std::int32_t k = 0; ok && k < multiplicity[j]; ++k) ok = p.Mul(coefficients[j]);
      }
      ok = ok && products.Add(p);
    });
    ok = ok && products.Mul(*ca) && sum.Add(products);
  }
  if (!ok) return std::nullopt;
  return sum.ToExpr(ctx);
}

// c(1) .. c(count), each asked once: the coefficient functions depend on
// nothing but the power.
inlineList<Expr> askAll(const coefficientFunction& c, std::int32_t count) {
  inlineList<Expr> out;
  out.reserve(count);
  for (std::int32_t a = 1; a <= count; ++a) out.push_back(c(a));
  return out;
}

// u = k x^s (or u = 0): the power a of u is the one term k^a x^(a s), so
// out[i - 1] is c(a) k^a for i = a s and 0 otherwise. c is asked as in the
// general case.
void composeMonomial(MemoryContext& ctx, const nonZeroTerms& terms, std::span<Expr> out,
                     std::int32_t start, std::int32_t n, const coefficientFunction& c) {
  const bool empty = terms.exponents.empty();
  const std::int32_t s = empty ? 0 : terms.exponents[0];
  const std::optional<localRational> k =
      empty ? std::nullopt : localRational::Of(ctx.Mem(), terms.coefficients[0]);
  const inlineList<Expr> cs = askAll(c, n / start);
  std::vector<Expr> factors;
  for (std::int32_t i = 1; i <= n; ++i) {
    out[i - 1] = Expr::Integer(0);
    if (empty || i % s != 0) continue;
    const std::int32_t a = i / s;
    const Expr ca = cs[a - 1];
    if (IsZero(ca)) continue;
    if (k) {
      // k^a c(a) in exact fractions when both are numbers.
      std::optional<localRational> v = localRational::Of(ctx.Mem(), ca);
      for (std::int32_t j = 0; v && j < a; ++j) {
        if (!v->Mul(*k)) v.reset();
      }
      if (v) {
        if (const std::optional<Expr> e = v->ToExpr(ctx)) {
          out[i - 1] = *e;
          continue;
        }
      }
    }
    factors.assign(a, terms.coefficients[0]);
    factors.push_back(ca);
    out[i - 1] = ctx.MulL(factors);
  }
}

}  // namespace

void localRepr::compose1(MemoryContext& ctx, std::span<Expr> out, std::int32_t n,
                         const coefficientFunction& c) const {
  if (n < 0) util::Panic("invalid argument");
  if (start < 1) util::Panic("invalid usage");
  util::Assert(out.size() >= static_cast<std::size_t>(n), "invalid argument");
  if (n == 0) return;
  nonZeroTerms terms;
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(coeff.size()); ++k) {
    const std::int64_t e = std::int64_t{start} + k;
    if (e > n) break;
    if (IsZero(coeff[k])) continue;
    terms.exponents.push_back(static_cast<std::int32_t>(e));
    terms.coefficients.push_back(coeff[k]);
  }
  if (terms.exponents.size() <= 1) {
    composeMonomial(ctx, terms, out, start, n, c);
    return;
  }
  const std::int32_t maxA = n / start;
  const tupleCounts counts(terms, maxA, n);
  // Coefficients that are all numbers are summed exactly.
  inlineList<localRational> numbers;
  for (const Expr k : terms.coefficients) {
    const std::optional<localRational> r = localRational::Of(ctx.Mem(), k);
    if (!r) break;
    numbers.push_back(*r);
  }
  const bool numeric = numbers.size() == terms.coefficients.size();
  multisetWalk walk(terms);
  const inlineList<Expr> all = askAll(c, maxA);
  // Each c(a) read as a fraction once, for every power it serves.
  inlineList<std::optional<localRational>> numericAll;
  if (numeric) {
    for (const Expr ca : all) numericAll.push_back(localRational::Of(ctx.Mem(), ca));
  }
  const std::span<const Expr> allSpan(all.data(), all.size());
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::span<const Expr> cs = allSpan.first(i / start);
    for (std::int32_t a = 1; std::int64_t{a} * start <= i; ++a) {
      if (counts(a, i) >= kTupleCap) ctx.Error(ErrorType::TooManyOperands);
    }
    if (numeric) {
      const std::optional<Expr> v = composedNumber(
          ctx, std::span<const localRational>(numbers.data(), numbers.size()), walk, cs,
          std::span<const std::optional<localRational>>(numericAll.data(), numericAll.size()),
          counts, i);
      if (v) {
        out[i - 1] = *v;
        continue;
      }
    }
    out[i - 1] = composedTerm(ctx, terms, walk, cs, counts, i);
  }
}

}  // namespace ng
