#include "ng/simplify/polynomial_bases.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "ng/simplify/expansion_plan.h"
#include "ng/simplify/simplify.h"
#include "ng/store/expr_items.h"
#include "ng/store/int32.h"
#include "ng/store/structural_order.h"

namespace ng {

namespace {

// Arithmetic modulo the Mersenne prime 2^61 - 1.
constexpr std::uint64_t kPrime = (std::uint64_t{1} << 61) - 1;

std::uint64_t addMod(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t s = a + b;
  return s >= kPrime ? s - kPrime : s;
}

std::uint64_t mulMod(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  const std::uint64_t low = static_cast<std::uint64_t>(p & kPrime);
  const std::uint64_t high = static_cast<std::uint64_t>(p >> 61);
  return addMod(low, high);
}

std::uint64_t powMod(std::uint64_t a, std::uint64_t k) {
  std::uint64_t r = 1;
  for (; k != 0; k >>= 1) {
    if (k & 1) r = mulMod(r, a);
    a = mulMod(a, a);
  }
  return r;
}

// The inverse of a non-zero value, by Fermat.
std::uint64_t inverseMod(std::uint64_t a) {
  return powMod(a, kPrime - 2);
}

std::uint64_t integerMod(std::int64_t v) {
  const std::int64_t r = v % static_cast<std::int64_t>(kPrime);
  return static_cast<std::uint64_t>(r < 0 ? r + static_cast<std::int64_t>(kPrime) : r);
}

// How deep the fingerprint reads a factor; deeper parts count as one value.
constexpr int kFingerprintDepth = 64;

// The value of x with every part that is no sum, product, integer power or
// quotient of such taken as a value of its structural hash: equal
// polynomials in the same parts have equal values.
class Fingerprint {
 public:
  explicit Fingerprint(const MemoryContext& ctx) : ctx_(ctx) {}

  std::uint64_t Of(Expr x, int depth = kFingerprintDepth) {
    const Memory& m = ctx_.Mem();
    if (depth == 0) return opaque(x);
    switch (x.Type) {
      case ExprType::Integer:
        return integerMod(x.Value);
      case ExprType::Add: {
        std::uint64_t s = 0;
        for (const Expr t : m.List(x)) s = addMod(s, Of(t, depth - 1));
        return s;
      }
      case ExprType::Mul: {
        std::uint64_t p = 1;
        for (const Expr f : m.List(x)) p = mulMod(p, Of(f, depth - 1));
        return p;
      }
      case ExprType::Pow: {
        const auto [b, y] = m.Take2(x);
        if (y.Type != ExprType::Integer) return opaque(x);
        const std::uint64_t v = Of(b, depth - 1);
        if (y.Value >= 0) return powMod(v, static_cast<std::uint64_t>(y.Value));
        if (v == 0) return opaque(x);
        return powMod(inverseMod(v), static_cast<std::uint64_t>(-std::int64_t{y.Value}));
      }
      case ExprType::Div: {
        const auto [a, b] = m.Take2(x);
        const std::uint64_t d = Of(b, depth - 1);
        if (d == 0) return opaque(x);
        return mulMod(Of(a, depth - 1), inverseMod(d));
      }
      default:
        return opaque(x);
    }
  }

 private:
  std::uint64_t opaque(Expr x) const {
    // splitmix64 of the structural hash, so that nearby hashes give
    // unrelated values.
    std::uint64_t z = static_cast<std::uint64_t>(ctx_.Hash(x)) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return z % kPrime;
  }

  const MemoryContext& ctx_;
};

// Whether a factor of a term is a sum or an integer power of one, which
// expansion multiplies out.
bool isSumFactor(const Memory& m, Expr f) {
  if (f.Type == ExprType::Pow) {
    const auto [b, y] = m.Take2(f);
    return y.Type == ExprType::Integer && b.Type == ExprType::Add;
  }
  return f.Type == ExprType::Add;
}

// Whether some term of the sum holds a sum factor.
bool notMultipliedOut(const Memory& m, Expr sum) {
  for (const Expr t : m.List(sum)) {
    if (t.Type == ExprType::Mul) {
      for (const Expr f : m.List(t)) {
        if (isSumFactor(m, f)) return true;
      }
    } else if (isSumFactor(m, t)) {
      return true;
    }
  }
  return false;
}

// The sum base of a factor with an integer exponent, if it has one.
std::optional<Expr> sumBaseOf(const Memory& m, Expr f) {
  if (f.Type == ExprType::Add) return f;
  if (f.Type != ExprType::Pow) return std::nullopt;
  const auto [b, y] = m.Take2(f);
  if (b.Type != ExprType::Add || y.Type != ExprType::Integer) return std::nullopt;
  return b;
}

bool mayMerge(int sums, bool anyNotMultipliedOut) {
  return sums >= 3 || (sums == 2 && anyNotMultipliedOut);
}

// The sum bases among factors, and whether one is not multiplied out.
struct SumCount {
  int Sums = 0;
  bool NotOut = false;

  template <class Factors>
  void Add(const Memory& m, const Factors& factors) {
    for (const Expr f : factors) {
      const std::optional<Expr> b = sumBaseOf(m, f);
      if (!b) continue;
      ++Sums;
      NotOut = NotOut || notMultipliedOut(m, *b);
    }
  }
  bool MayMerge() const { return mayMerge(Sums, NotOut); }
};

// One sum base of the vector: its entry, its integer exponent and what is
// known of it.
struct SumEntry {
  int At;
  Expr Base;
  std::int64_t Exponent;
  std::uint64_t Print;
  bool NotMultipliedOut;
  // The multiplied-out form, once asked for; none when it is too large.
  std::optional<std::optional<Expr>> Expanded;
};

// The simplified sum of the plan's products: the terms multiplied out and
// collected.
std::optional<Expr> multipliedOut(MemoryContext& ctx, ExprItems terms) {
  const std::optional<ExpansionPlan> plan = planExpansion(ctx, terms, false);
  if (!plan) return std::nullopt;
  const auto [sum, ok] = ctx->AddL(expansionProducts(ctx, *plan));
  if (!ok) return std::nullopt;
  return Simplify(ctx, sum);
}

std::optional<Expr> expandedForm(MemoryContext& ctx, SumEntry& s) {
  if (!s.Expanded) {
    if (!s.NotMultipliedOut) {
      s.Expanded = std::optional<Expr>(s.Base);
    } else {
      s.Expanded = multipliedOut(ctx, ExprItems(ctx->List(s.Base)));
    }
  }
  return *s.Expanded;
}

// Whether the two sums are one polynomial.
bool samePolynomial(MemoryContext& ctx, SumEntry& a, SumEntry& b) {
  if (a.Print != b.Print) return false;
  const std::optional<Expr> x = expandedForm(ctx, a), y = expandedForm(ctx, b);
  return x && y && Equal(ctx.Mem(), *x, *y);
}

// Whether r is the product of the sums c and d.
bool productOfTwo(MemoryContext& ctx, SumEntry& r, const SumEntry& c, const SumEntry& d) {
  if (r.Print != mulMod(c.Print, d.Print)) return false;
  const std::optional<Expr> x = expandedForm(ctx, r);
  if (!x) return false;
  const Expr pair[] = {c.Base, d.Base};
  const std::optional<Expr> y = multipliedOut(ctx, ExprItems::One(ctx.MulL(pair)));
  return y && Equal(ctx.Mem(), *x, *y);
}

std::int64_t sign(std::int64_t v) {
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// One merge among the sum entries; whether one was made.
bool mergeOnce(MemoryContext& ctx, std::span<SumEntry> sums) {
  const auto live = [](const SumEntry& s) { return s.Exponent != 0; };
  for (std::size_t i = 0; i < sums.size(); ++i) {
    for (std::size_t j = i + 1; j < sums.size(); ++j) {
      SumEntry &a = sums[i], &b = sums[j];
      if (!live(a) || !live(b) || !samePolynomial(ctx, a, b)) continue;
      // Onto the multiplied-out form; of two that are not, onto the first
      // in the run's order.
      const bool ontoA = a.NotMultipliedOut == b.NotMultipliedOut
                             ? ctx.Compare(a.Base, b.Base) <= 0
                             : !a.NotMultipliedOut;
      SumEntry& kept = ontoA ? a : b;
      SumEntry& gone = ontoA ? b : a;
      kept.Exponent += gone.Exponent;
      gone.Exponent = 0;
      return true;
    }
  }
  if (sums.size() < 3) return false;
  for (SumEntry& r : sums) {
    for (std::size_t j = 0; j < sums.size(); ++j) {
      for (std::size_t k = j + 1; k < sums.size(); ++k) {
        SumEntry &c = sums[j], &d = sums[k];
        if (&c == &r || &d == &r || !live(r) || !live(c) || !live(d)) continue;
        if (sign(c.Exponent) != sign(d.Exponent)) continue;
        if (!productOfTwo(ctx, r, c, d)) continue;
        const std::int64_t t = sign(c.Exponent) * std::min(std::abs(c.Exponent), std::abs(d.Exponent));
        c.Exponent -= t;
        d.Exponent -= t;
        r.Exponent += t;
        return true;
      }
    }
  }
  return false;
}

// The most merges looked for in one vector: each removes a factor.
constexpr int kMostMerges = 16;

}  // namespace

bool mayHoldOnePolynomialTwice(const Memory& m, std::span<const Expr> factors,
                               std::span<const Expr> more) {
  SumCount c;
  c.Add(m, factors);
  c.Add(m, more);
  return c.MayMerge();
}

bool mayHoldOnePolynomialTwice(const Memory& m, const ExprItems& factors, const ExprItems& more) {
  SumCount c;
  c.Add(m, factors);
  c.Add(m, more);
  return c.MayMerge();
}

bool mergePolynomialBases(MemoryContext& ctx, ExprVector& v, ExprBasis& basis) {
  const Memory& m = ctx.Mem();
  int sums = 0;
  bool notOut = false;
  for (int i = 0; i < v.dim(); ++i) {
    const Expr b = basis.get(v.bases[i]);
    if (b.Type != ExprType::Add || v.coefficients[i].Type != ExprType::Integer) continue;
    ++sums;
    notOut = notOut || notMultipliedOut(m, b);
  }
  if (!mayMerge(sums, notOut)) return false;

  Fingerprint print(ctx);
  boost::container::small_vector<SumEntry, 8> entries;
  for (int i = 0; i < v.dim(); ++i) {
    const Expr b = basis.get(v.bases[i]);
    const Expr e = v.coefficients[i];
    if (b.Type != ExprType::Add || e.Type != ExprType::Integer) continue;
    entries.push_back(SumEntry{i, b, e.Value, print.Of(b), notMultipliedOut(m, b), std::nullopt});
  }
  bool merged = false;
  for (int round = 0; round < kMostMerges && mergeOnce(ctx, std::span<SumEntry>(entries.data(), entries.size())); ++round) merged = true;
  if (!merged) return false;

  // The exponents written back; an exponent past 32 bits leaves the vector
  // as it was.
  for (const SumEntry& s : entries) {
    if (!IsInt32(s.Exponent)) return false;
  }
  ExprVector out;
  out.reserve(v.bases.size());
  std::size_t next = 0;
  for (int i = 0; i < v.dim(); ++i) {
    if (next < entries.size() && entries[next].At == i) {
      const std::int64_t e = entries[next++].Exponent;
      if (e != 0) {
        out.append(v.bases[i],
                   Expr::Integer(static_cast<std::int32_t>(e)).WithFlags(kFlagSimplified));
      }
      continue;
    }
    out.append(v.bases[i], v.coefficients[i]);
  }
  v = std::move(out);
  return true;
}

}  // namespace ng
