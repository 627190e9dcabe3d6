#include "ng/simplify/polynomial_bases.h"

#include <algorithm>
#include <boost/container/small_vector.hpp>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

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

// Whether some term of the sum holds a sum factor.
bool notMultipliedOut(const Memory& m, Expr sum) {
  for (const Expr t : m.List(sum)) {
    if (t.Type == ExprType::Mul) {
      for (const Expr f : m.List(t)) {
        if (isPlannedSumFactor(m, f)) return true;
      }
    } else if (isPlannedSumFactor(m, t)) {
      return true;
    }
  }
  return false;
}

// The parts a sum is a polynomial in: the factors of its terms other than
// numbers, each power with an integer exponent read as its base, and a sum
// factor's parts in turn. One polynomial in two forms has the same parts,
// and the product of two has the parts of both (its degree in any part is
// the sum of theirs), unless a rule rewrote a power on the way (x^(1/2)
// squared is x), which this merging leaves alone.
using Parts = boost::container::small_vector<Expr, 8>;

// Calls part(b) for each part of the sum, a part met again included.
template <class Part>
void forEachPart(const Memory& m, Expr sum, const Part& part, int depth) {
  for (const Expr t : m.List(sum)) {
    const ExprItems factors = t.Type == ExprType::Mul ? m.List(t) : ExprItems::One(t);
    for (const Expr f : factors) {
      Expr b = f;
      if (f.Type == ExprType::Pow && m.Take2(f)[1].Type == ExprType::Integer) b = m.Take2(f)[0];
      if (b.Type == ExprType::Integer) continue;
      if (b.Type == ExprType::Div && m.Take2(b)[0].Type == ExprType::Integer &&
          m.Take2(b)[1].Type == ExprType::Integer) {
        continue;
      }
      if (b.Type == ExprType::Add && depth > 0) {
        forEachPart(m, b, part, depth - 1);
        continue;
      }
      part(b);
    }
  }
}

void addParts(const Memory& m, Expr sum, Parts& out) {
  forEachPart(
      m, sum,
      [&](Expr b) {
        if (std::none_of(out.begin(), out.end(), [&](Expr a) { return Equal(m, a, b); })) {
          out.push_back(b);
        }
      },
      kFingerprintDepth);
}

// A set of bits that equal parts share: a leaf's kind and value, a node's
// kind and size. Same parts give the same mask, and the parts of a product
// the union of its factors' masks; the masks test cheaply before the parts
// are compared.
std::uint64_t partsMask(const Memory& m, Expr sum) {
  std::uint64_t mask = 0;
  forEachPart(
      m, sum,
      [&](Expr b) {
        const std::uint64_t key =
            std::uint64_t{static_cast<std::uint8_t>(b.Type)} << 48 |
            (b.IsLeaf() ? static_cast<std::uint32_t>(b.Value)
                        : static_cast<std::uint16_t>(b.Size));
        mask |= std::uint64_t{1} << ((key * 0x9e3779b97f4a7c15ull) >> 58);
      },
      kFingerprintDepth);
  return mask;
}

bool holdsPart(const Memory& m, const Parts& parts, Expr a) {
  return std::any_of(parts.begin(), parts.end(), [&](Expr b) { return Equal(m, a, b); });
}

// Whether a and b have the same parts.
bool sameParts(const Memory& m, const Parts& a, const Parts& b) {
  if (a.size() != b.size()) return false;
  return std::all_of(a.begin(), a.end(), [&](Expr x) { return holdsPart(m, b, x); });
}

// Whether r has the parts of c and d together.
bool partsOfProduct(const Memory& m, const Parts& r, const Parts& c, const Parts& d) {
  return std::all_of(r.begin(), r.end(),
                     [&](Expr x) { return holdsPart(m, c, x) || holdsPart(m, d, x); }) &&
         std::all_of(c.begin(), c.end(), [&](Expr x) { return holdsPart(m, r, x); }) &&
         std::all_of(d.begin(), d.end(), [&](Expr x) { return holdsPart(m, r, x); });
}

// What the search below reads of one sum base, kept per node for the
// outermost simplification under way: the rules ask it of the same
// simplified sums (the factors of a numerator and of a denominator, asked
// again as a product is settled and again as its quotient is) over and
// over. A node's facts depend on its cells alone, which do not change while
// that call runs; its stamp tells the call.
struct SumFacts {
  std::uint64_t Node;
  std::uint64_t Stamp;
  std::uint64_t Mask;
  // 1 or 0 once read, -1 before.
  std::int8_t NotOut;
  // Whether Mask is read.
  bool Masked;
};
constexpr std::size_t kSumFactSlots = 256;
// Without constructors: a thread_local that has one is checked for its
// initialisation at every use. Zeroed, no slot has a stamp of a call.
thread_local SumFacts sumFacts[kSumFactSlots];

// The slot of the sum b for the outermost call over m, emptied when it held
// another node or a fact of another call; null outside such a call.
SumFacts* sumFactsOf(const Memory& m, Expr b) {
  std::uint64_t stamp = 0;
  if (SimplifyCallArena(stamp) != &m) return nullptr;
  const std::uint64_t node = NodeKey(b);
  SumFacts& f = sumFacts[(node * 0x9e3779b97f4a7c15ull) >> 56];
  if (f.Stamp != stamp || f.Node != node) f = SumFacts{node, stamp, 0, -1, false};
  return &f;
}

bool cachedNotMultipliedOut(const Memory& m, Expr sum) {
  SumFacts* f = sumFactsOf(m, sum);
  if (!f) return notMultipliedOut(m, sum);
  if (f->NotOut < 0) f->NotOut = notMultipliedOut(m, sum) ? 1 : 0;
  return f->NotOut != 0;
}

std::uint64_t cachedPartsMask(const Memory& m, Expr sum) {
  SumFacts* f = sumFactsOf(m, sum);
  if (!f) return partsMask(m, sum);
  if (!f->Masked) {
    f->Mask = partsMask(m, sum);
    f->Masked = true;
  }
  return f->Mask;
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

// Whether the sums a and b may be one polynomial: one of them is not
// multiplied out (two that are would be one node) and they have the same
// parts.
bool mayBeOne(const Memory& m, bool aNotOut, const Parts& a, bool bNotOut, const Parts& b) {
  return (aNotOut || bNotOut) && sameParts(m, a, b);
}

// The sum bases among factors, whether each is multiplied out and their
// parts, each once asked for: among three or more bases whose parts differ
// the walk over each one's terms is not needed.
struct SumBases {
  boost::container::small_vector<Expr, 8> Bases;
  boost::container::small_vector<Parts, 8> parts;

  // Whether base i is not multiplied out.
  bool NotOut(const Memory& m, int i) {
    if (notOut_[i] < 0) notOut_[i] = cachedNotMultipliedOut(m, Bases[i]) ? 1 : 0;
    return notOut_[i] != 0;
  }

  template <class Factors>
  void Add(const Memory& m, const Factors& factors) {
    for (const Expr f : factors) {
      const std::optional<Expr> b = sumBaseOf(m, f);
      if (!b) continue;
      Bases.push_back(*b);
      notOut_.push_back(-1);
    }
  }

  // Whether two of the sums may be one polynomial, or one the product of
  // two others, as their parts tell; the parts are kept when they are read.
  bool MayMerge(const Memory& m) {
    const int n = static_cast<int>(Bases.size());
    // Only two bases need to know whether either is multiplied out.
    if (!mayMerge(n, n == 2 && (NotOut(m, 0) || NotOut(m, 1)))) return false;
    boost::container::small_vector<std::uint64_t, 8> masks;
    for (const Expr b : Bases) masks.push_back(cachedPartsMask(m, b));
    const auto read = [&] {
      if (parts.empty()) {
        for (const Expr b : Bases) addParts(m, b, parts.emplace_back());
      }
    };
    for (int i = 0; i < n; ++i) {
      for (int j = i + 1; j < n; ++j) {
        if (masks[i] != masks[j] || !(NotOut(m, i) || NotOut(m, j))) continue;
        read();
        if (mayBeOne(m, NotOut(m, i), parts[i], NotOut(m, j), parts[j])) return true;
      }
    }
    for (int r = 0; r < n; ++r) {
      for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
          if (i == r || j == r || masks[r] != (masks[i] | masks[j])) continue;
          read();
          if (partsOfProduct(m, parts[r], parts[i], parts[j])) return true;
        }
      }
    }
    return false;
  }

 private:
  // 1 or 0 once read, -1 before.
  boost::container::small_vector<signed char, 8> notOut_;
};

// One sum base of the vector: its entry, its integer exponent and what is
// known of it.
struct SumEntry {
  int At;
  Expr Base;
  std::int64_t Exponent;
  std::uint64_t Print;
  bool NotMultipliedOut;
  const Parts& P;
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
  if (!mayBeOne(ctx.Mem(), a.NotMultipliedOut, a.P, b.NotMultipliedOut, b.P)) return false;
  const std::optional<Expr> x = expandedForm(ctx, a), y = expandedForm(ctx, b);
  return x && y && Equal(ctx.Mem(), *x, *y);
}

// Whether r is the product of the sums c and d.
bool productOfTwo(MemoryContext& ctx, SumEntry& r, const SumEntry& c, const SumEntry& d) {
  if (r.Print != mulMod(c.Print, d.Print)) return false;
  if (!partsOfProduct(ctx.Mem(), r.P, c.P, d.P)) return false;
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
      const bool ontoA = a.NotMultipliedOut == b.NotMultipliedOut ? ctx.Compare(a.Base, b.Base) <= 0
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
        const std::int64_t t =
            sign(c.Exponent) * std::min(std::abs(c.Exponent), std::abs(d.Exponent));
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

// How many factors of the lists have a sum base, counted up to two.
template <class Factors>
int sumBasesUpToTwo(const Memory& m, const Factors& factors, const Factors& more) {
  int n = 0;
  for (const Expr f : factors) n += sumBaseOf(m, f) ? 1 : 0;
  if (n >= 2) return n;
  for (const Expr f : more) n += sumBaseOf(m, f) ? 1 : 0;
  return n;
}

}  // namespace

bool mayHoldOnePolynomialTwice(const Memory& m, std::span<const Expr> factors,
                               std::span<const Expr> more) {
  if (sumBasesUpToTwo(m, factors, more) < 2) return false;
  SumBases c;
  c.Add(m, factors);
  c.Add(m, more);
  return c.MayMerge(m);
}

bool mayHoldOnePolynomialTwice(const Memory& m, const ExprItems& factors, const ExprItems& more) {
  if (sumBasesUpToTwo(m, factors, more) < 2) return false;
  SumBases c;
  c.Add(m, factors);
  c.Add(m, more);
  return c.MayMerge(m);
}

bool mergePolynomialBases(MemoryContext& ctx, ExprVector& v, ExprBasis& basis) {
  const Memory& m = ctx.Mem();
  SumBases sums;
  boost::container::small_vector<int, 8> at;
  for (int i = 0; i < v.dim(); ++i) {
    const Expr b = basis.get(v.bases[i]);
    if (b.Type != ExprType::Add || v.coefficients[i].Type != ExprType::Integer) continue;
    sums.Add(m, ExprItems::One(b));
    at.push_back(i);
  }
  if (!sums.MayMerge(m)) return false;

  Fingerprint print(ctx);
  boost::container::small_vector<SumEntry, 8> entries;
  for (std::size_t k = 0; k < at.size(); ++k) {
    const Expr b = sums.Bases[k];
    entries.push_back(SumEntry{at[k], b, v.coefficients[at[k]].Value, print.Of(b), sums.NotOut(m, k),
                               sums.parts[k], std::nullopt});
  }
  bool merged = false;
  for (int round = 0;
       round < kMostMerges && mergeOnce(ctx, std::span<SumEntry>(entries.data(), entries.size()));
       ++round)
    merged = true;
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
