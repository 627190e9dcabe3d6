#include "ng/calculus/local_repr_numeric.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "ng/store/expr_list.h"
#include "ng/store/memory.h"

namespace ng {

namespace {

// The longest list a series through the highest order holds: numbers, x and
// its powers start at 0 or above, and products and powers end at the order.
constexpr std::int32_t kTerms = kLocalMaxOrder + 1;

// A series of fractions in the form createLocalRepr gives its literals: no
// zero at either end, or the zero series (start 0, the single 0).
struct numericSeries {
  std::int32_t start = 0;
  std::int32_t size = 0;
  // Left uninitialized: only the first size entries are ever read.
  union termList {
    termList() {}
    localRational items[kTerms];
  };
  termList terms;

  localRational& operator[](std::int32_t k) { return terms.items[k]; }
  const localRational& operator[](std::int32_t k) const { return terms.items[k]; }
  // The coefficient of the power e: 0 outside the list.
  localRational get(std::int32_t e) const {
    const std::int32_t k = e - start;
    return k >= 0 && k < size ? terms.items[k] : localRational();
  }
  void setZero() {
    start = 0;
    size = 1;
    terms.items[0] = localRational();
  }
  void setTerm(std::int32_t power, const localRational& c) {
    start = power;
    size = 1;
    terms.items[0] = c;
  }
  // The list of size entries just written from the power s, trimmed of its
  // zeros at both ends as createLocalRepr trims it.
  void trimFrom(std::int32_t s, std::int32_t written) {
    std::int32_t first = 0, last = written;
    while (first < last && terms.items[first].IsZero()) ++first;
    if (first == last) return setZero();
    while (terms.items[last - 1].IsZero()) --last;
    if (first > 0) {
      std::memmove(terms.items, terms.items + first,
                   static_cast<std::size_t>(last - first) * sizeof(localRational));
    }
    start = s + first;
    size = last - first;
  }
  void copyFrom(const numericSeries& other) {
    start = other.start;
    size = other.size;
    std::memcpy(terms.items, other.terms.items,
                static_cast<std::size_t>(other.size) * sizeof(localRational));
  }
};

// The request's steps on fractions. Each step declines where the request's
// own would leave its exact numbers (a literal that does not fit, a sum or
// product past 64 bits): everything it accepts, the request computes with
// the same exact numbers.
class numericLane {
 public:
  numericLane(const Memory& m, std::int32_t x) : m_(m), x_(x) {}

  bool of(Expr e, std::int32_t n, numericSeries& out) {
    switch (e.Type) {
      case ExprType::Integer:
        return constant(localRational::Integer(e.Value), out);
      case ExprType::Div: {
        // A quotient of two integers; anything else divided is declined.
        const std::optional<localRational> v = localRational::Of(m_, e);
        return v && constant(*v, out);
      }
      case ExprType::Symbol:
        if (e.Value != x_) return false;
        out.setTerm(1, localRational::Integer(1));
        return true;
      case ExprType::Pow:
        return power(e, n, out);
      case ExprType::Add:
        return fold(m_.List(e), n, out, &add);
      case ExprType::Mul:
        return fold(m_.List(e), n, out, &mul);
      default:
        return false;
    }
  }

 private:
  // Each level of sums, products and powers holds a few lists on the stack:
  // a deeper expression goes the request's way, as it always did.
  static constexpr std::int32_t kMaxDepth = 64;
  struct level {
    explicit level(std::int32_t& depth) : depth_(++depth) {}
    ~level() { --depth_; }
    std::int32_t& depth_;
  };

  using combine = bool (*)(const numericSeries& a, const numericSeries& b, std::int32_t n,
                           numericSeries& out);

  // A literal is its own series, the literal 0 the zero series.
  static bool constant(const localRational& v, numericSeries& out) {
    if (!v.FitsExpr()) return false;
    if (v.IsZero()) {
      out.setZero();
    } else {
      out.setTerm(0, v);
    }
    return true;
  }

  // x^k, and the binomial series of a number power of a series starting
  // with 1; the request takes every other power its general way.
  bool power(Expr e, std::int32_t n, numericSeries& out) {
    const auto [base, exponent] = m_.Take2(e);
    if (base.Type == ExprType::Symbol) {
      if (base.Value != x_ || exponent.Type != ExprType::Integer || exponent.Value < 0) {
        return false;
      }
      if (exponent.Value > n) {
        out.setZero();
      } else {
        out.setTerm(exponent.Value, localRational::Integer(1));
      }
      return true;
    }
    const std::optional<localRational> y = localRational::Of(m_, exponent);
    if (!y || n < 1 || n > kLocalMaxPowerOrder || depth_ >= kMaxDepth) return false;
    const level nested(depth_);
    numericSeries b;
    if (!of(base, n, b) || b.start != 0 || b.size < 2 || !b[0].IsOne()) return false;
    localPowerTerms u, terms;
    for (std::int32_t i = 1; i <= n; ++i) u[i] = b.get(i);
    if (!localNumberPowerOf(u, *y, n, terms)) return false;
    std::int32_t size = n + 1;
    while (terms[size - 1].IsZero()) --size;
    out.start = 0;
    out.size = size;
    std::copy(terms.begin(), terms.begin() + size, out.terms.items);
    return true;
  }

  // A sum from its first term on, a product as the right fold from its
  // first factor: the order in which the request combines them.
  bool fold(ExprList operands, std::int32_t n, numericSeries& out, combine step) {
    if (depth_ >= kMaxDepth) return false;
    const level nested(depth_);
    if (operands.size() == 0 || !of(operands[0], n, out)) return false;
    numericSeries next, result;
    for (std::int32_t k = 1; k < operands.size(); ++k) {
      if (!of(operands[k], n, next) || !step(out, next, n, result)) return false;
      out.copyFrom(result);
    }
    return true;
  }

  // localAdd: not truncated.
  static bool add(const numericSeries& a, const numericSeries& b, std::int32_t,
                  numericSeries& out) {
    const std::int32_t low = std::min(a.start, b.start);
    const std::int32_t high = std::max(a.start + a.size, b.start + b.size);
    if (high - low > kTerms) return false;
    for (std::int32_t k = 0; k < high - low; ++k) {
      localRational v = a.get(low + k);
      if (!v.Add(b.get(low + k)) || !v.FitsExpr()) return false;
      out[k] = v;
    }
    out.trimFrom(low, high - low);
    return true;
  }

  // localMulOf of two series without a pole, through the order n, each
  // coefficient summed as its exact product sums it.
  static bool mul(const numericSeries& a, const numericSeries& b, std::int32_t n,
                  numericSeries& out) {
    const std::int32_t lowest = a.start + b.start;
    if (n < lowest) {
      out.setZero();
      return true;
    }
    // A factor of one term scales the other's coefficients, one product
    // each, as the sums below would.
    if (a.size == 1 || b.size == 1) {
      const localRational c = a.size == 1 ? a[0] : b[0];
      const numericSeries& other = a.size == 1 ? b : a;
      const std::int32_t count = std::min(other.size, n - lowest + 1);
      // A sign (most factors of one term) negates; the range of the
      // literals is symmetric, so its results fit too.
      const bool sign = c.Numerator() == -1 && c.Denominator() == 1;
      for (std::int32_t k = 0; k < count; ++k) {
        localRational p = other[k];
        if (sign) {
          p.Negate();
        } else if (!p.Mul(c) || !p.FitsExpr()) {
          return false;
        }
        out[k] = p;
      }
      out.trimFrom(lowest, count);
      return true;
    }
    for (std::int32_t i = lowest; i <= n; ++i) {
      localRational sum;
      for (std::int32_t j = 0; j < a.size; ++j) {
        const std::int32_t k = i - lowest - j;
        if (k < 0) break;
        if (k >= b.size || a[j].IsZero() || b[k].IsZero()) continue;
        localRational p = a[j];
        if (!p.Mul(b[k]) || !sum.Add(p)) return false;
      }
      if (!sum.FitsExpr()) return false;
      out[i - lowest] = sum;
    }
    out.trimFrom(lowest, n - lowest + 1);
    return true;
  }

  const Memory& m_;
  const std::int32_t x_;
  std::int32_t depth_ = 0;
};

}  // namespace

std::optional<localRepr> numericLocalRepr(MemoryContext& ctx, Expr e, std::int32_t x,
                                          std::int32_t n, std::int32_t k) {
  numericSeries r;
  if (n < 1 || n > kLocalMaxOrder || !numericLane(ctx.Mem(), x).of(e, n, r)) return std::nullopt;
  // The zero series stays where it is; every other ends at n or below, so
  // that the product by x^-k keeps all of it.
  const bool zero = r.size == 1 && r[0].IsZero();
  localRepr out{zero ? 0 : r.start - k, {}};
  out.coeff.reserve(static_cast<std::size_t>(r.size));
  for (std::int32_t i = 0; i < r.size; ++i) out.coeff.push_back(*r[i].ToExpr(ctx));
  return out;
}

}  // namespace ng
