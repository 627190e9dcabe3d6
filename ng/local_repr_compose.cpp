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
// it would have. A term whose c(a) is the literal 0 is not built.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "ng/error.h"
#include "ng/local_repr.h"
#include "ng/memory.h"
#include "util/panic.h"

namespace ng {

namespace {

// Above this many ordered tuples a coefficient cannot be summed.
constexpr std::int64_t kTupleCap = Memory::kMaxOperands + 1;

// The exponents of u with a coefficient other than the literal 0, up to n.
struct nonZeroTerms {
  std::vector<std::int32_t> exponents;
  std::vector<Expr> coefficients;
};

// counts[a][i]: the ordered a-tuples of the exponents adding up to i, capped
// at kTupleCap.
std::vector<std::vector<std::int64_t>> tupleCounts(const nonZeroTerms& terms, std::int32_t maxA,
                                                   std::int32_t n) {
  std::vector<std::vector<std::int64_t>> counts(maxA + 1, std::vector<std::int64_t>(n + 1, 0));
  counts[0][0] = 1;
  for (std::int32_t a = 1; a <= maxA; ++a) {
    for (std::int32_t i = 0; i <= n; ++i) {
      std::int64_t c = 0;
      for (const std::int32_t e : terms.exponents) {
        if (e > i) break;
        c = std::min(kTupleCap, c + counts[a - 1][i - e]);
      }
      counts[a][i] = c;
    }
  }
  return counts;
}

// The products of one coefficient, one per multiset of exponents.
class multisetProducts {
 public:
  multisetProducts(MemoryContext& ctx, const nonZeroTerms& terms)
      : ctx_(ctx), terms_(terms), multiplicity_(terms.exponents.size(), 0) {}

  // Into out: for every multiset of a exponents adding up to i, the
  // product of its coefficients times its number of orderings.
  void collect(std::int32_t a, std::int32_t i, std::vector<Expr>& out) {
    out_ = &out;
    a_ = a;
    walk(0, a, i);
  }

 private:
  void walk(std::size_t j, std::int32_t count, std::int32_t total) {
    if (count == 0) {
      if (total == 0) emit();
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
      walk(j + 1, count - k, total - k * low);
    }
    multiplicity_[j] = 0;
  }

  void emit() {
    // a! / (k1! k2! ...), built up as a product of binomials.
    std::int64_t orderings = 1;
    std::int64_t placed = 0;
    factors_.clear();
    for (std::size_t j = 0; j < multiplicity_.size(); ++j) {
      for (std::int32_t t = 1; t <= multiplicity_[j]; ++t) {
        ++placed;
        orderings = orderings * placed / t;
        factors_.push_back(terms_.coefficients[j]);
      }
    }
    util::Assert(placed == a_ && orderings < kTupleCap, "");
    if (orderings > 1) factors_.push_back(Expr::Integer(static_cast<std::int32_t>(orderings)));
    out_->push_back(ctx_.MulL(factors_));
  }

  MemoryContext& ctx_;
  const nonZeroTerms& terms_;
  std::vector<std::int32_t> multiplicity_;
  std::vector<Expr> factors_;
  std::vector<Expr>* out_ = nullptr;
  std::int32_t a_ = 0;
};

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
  const std::int32_t maxA = n / start;
  const auto counts = tupleCounts(terms, maxA, n);
  multisetProducts products(ctx, terms);
  std::vector<Expr> byPower, sums;
  for (std::int32_t i = 1; i <= n; ++i) {
    byPower.clear();
    for (std::int32_t a = 1; std::int64_t{a} * start <= i; ++a) {
      if (counts[a][i] >= kTupleCap) ctx.Error(ErrorType::TooManyOperands);
      const Expr ca = c(a);
      if (IsZero(ca) || counts[a][i] == 0) continue;
      sums.clear();
      products.collect(a, i, sums);
      byPower.push_back(ctx.Mul({ca, ctx.AddL(sums)}));
    }
    out[i - 1] = ctx.AddL(byPower);
  }
}

}  // namespace ng
