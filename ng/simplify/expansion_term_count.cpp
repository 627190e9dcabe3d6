#include "ng/simplify/expansion_term_count.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "ng/simplify/expr_basis.h"
#include "ng/simplify/shape_matchers.h"
#include "ng/simplify/simplify.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/int32.h"
#include "ng/store/num_quotient.h"

namespace ng {

// The parts of the count, the reader among them that the run keeps.
namespace term_count {

// The products nest Simplify a few levels below the expansion; near the
// limit they are built, to fail where they fail.
constexpr int kNestingMargin = 32;

// One power of a factor: its base's number and either an integer exponent or
// the number of an exponent that is not an integer.
struct CountedPower {
  int Base = 0;
  bool Symbolic = false;
  std::int64_t Exponent = 0;
};

using PowerList = boost::container::small_vector<CountedPower, 12>;

std::span<const CountedPower> spanOf(const PowerList& p) {
  return {p.data(), p.size()};
}

bool multiply(std::int64_t& c, std::int64_t v) {
  c *= v;
  return IsInt32(c);
}

// Two lists of powers in base order merged as the product rule merges them:
// equal bases add their integer exponents (a zero one vanishes); a power that
// is not an integer one must stand alone.
bool mergePowers(std::span<const CountedPower> a, std::span<const CountedPower> b,
                 PowerList& out) {
  out.clear();
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (j == b.size() || (i < a.size() && a[i].Base < b[j].Base)) {
      out.push_back(a[i++]);
    } else if (i == a.size() || b[j].Base < a[i].Base) {
      out.push_back(b[j++]);
    } else {
      if (a[i].Symbolic || b[j].Symbolic) return false;
      const std::int64_t e = a[i].Exponent + b[j].Exponent;
      if (!IsInt32(e)) return false;
      if (e != 0) out.push_back({a[i].Base, false, e});
      ++i;
      ++j;
    }
  }
  return true;
}

// An integer coefficient times powers, in base order.
struct CountedTerm {
  std::int64_t Coeff = 1;
  PowerList Parts;
};
using CountedSum = std::vector<CountedTerm>;

// Factors read as a term times sum factors. A sum factor comes from an inner
// product that was simplified before it was multiplied again (sin^2 t became
// 1 - cos^2 t there); each of its terms is a product of powers.
struct Reading {
  CountedTerm Term;
  boost::container::small_vector<const CountedSum*, 2> Sums;
};

// Reads factors, numbering their bases over the whole run.
class FactorReader {
 public:
  explicit FactorReader(MemoryContext& ctx)
      : m_(ctx.Mem()),
        rewritten_(rewrittenSquareKind(ctx.opt())),
        bases_(NewExprBasis(ctx)),
        exponents_(NewExprBasis(ctx)) {}

  // Multiplies x into out; false for a factor the count does not know.
  bool Read(Expr x, Reading& out) {
    if (!collect(x, out)) return false;
    return normalize(out.Term);
  }

  // The base's power that the power rule rewrites: sin^n t (cos^n t under
  // the sine-squared preference) for n of 2 or more.
  bool Rewritten(const CountedPower& p) const {
    return !p.Symbolic && p.Exponent >= 2 && kinds_[static_cast<std::size_t>(p.Base)] == rewritten_;
  }
  // The sum a Rewritten power brings in: sin^n t is (1 - cos^2 t) sin^(n - 2) t
  // for n of 2 and 3; none for a higher power, which stays a power of that sum.
  const CountedSum* RewrittenSum(const CountedPower& p) {
    if (p.Exponent > 3) return nullptr;
    const auto [at, added] = oneMinusSquares_.try_emplace(p.Base);
    if (added) {
      CountedTerm square{-1, {}};
      square.Parts.push_back({number(switchSineCosine(bases_.get(p.Base))), false, 2});
      at->second = {CountedTerm{}, square};
    }
    return &at->second;
  }

  // One number for each sum, by its terms: equal sums, read or rewritten,
  // share it.
  int SumId(const CountedSum* p) {
    if (const auto seen = sumIds_.find(p); seen != sumIds_.end()) return seen->second;
    std::vector<std::vector<std::int64_t>> terms;
    for (const CountedTerm& t : *p) {
      std::vector<std::int64_t>& key = terms.emplace_back();
      key.push_back(t.Coeff);
      for (const CountedPower& q : t.Parts) {
        key.push_back(2 * std::int64_t{q.Base} + (q.Symbolic ? 1 : 0));
        key.push_back(q.Exponent);
      }
    }
    std::sort(terms.begin(), terms.end());
    std::vector<std::int64_t> content;
    for (const std::vector<std::int64_t>& key : terms) {
      content.push_back(static_cast<std::int64_t>(key.size()));
      content.insert(content.end(), key.begin(), key.end());
    }
    const auto [at, added] =
        sumsByContent_.try_emplace(std::move(content), static_cast<int>(sumsByContent_.size()));
    sumIds_.emplace(p, at->second);
    return at->second;
  }

  int Bases() const { return static_cast<int>(kinds_.size()); }

 private:
  bool collect(Expr x, Reading& out) {
    switch (x.Type) {
      case ExprType::Mul:
        // The products of an inner expansion nest unsimplified.
        for (const Expr f : m_.List(x)) {
          if (!collect(f, out)) return false;
        }
        return true;
      case ExprType::Add: {
        CountedSum& p = sums_.emplace_back();
        p.resize(static_cast<std::size_t>(x.Size));
        for (int i = 0; i < x.Size; ++i) {
          CountedTerm& t = p[static_cast<std::size_t>(i)];
          if (!readTerm(m_.At(x.Value + i), t) || !normalize(t)) return false;
        }
        out.Sums.push_back(&p);
        return true;
      }
      default:
        return readFactor(x, out.Term);
    }
  }

  bool readTerm(Expr x, CountedTerm& out) {
    if (x.Type != ExprType::Mul) return readFactor(x, out);
    for (const Expr f : m_.List(x)) {
      if (!readFactor(f, out)) return false;
    }
    return true;
  }

  bool readFactor(Expr x, CountedTerm& out) {
    switch (x.Type) {
      case ExprType::Integer:
        // A simplified factor is never 0.
        return x.Value != 0 && multiply(out.Coeff, x.Value);
      case ExprType::Pow: {
        const auto [b, y] = m_.Take2(x);
        if (y.Type == ExprType::Integer) {
          if (y.Value < 1 || !mergingBase(b)) return false;
          out.Parts.push_back({number(b), false, y.Value});
          return true;
        }
        // Such a power merges with nothing of its base (checked per
        // product) and is its own simplification.
        if (!mergingBase(b) && b.Type != ExprType::Add) return false;
        out.Parts.push_back({number(b), true, exponents_.getNumber(y)});
        return true;
      }
      default:
        if (!mergingBase(x)) return false;
        out.Parts.push_back({number(x), false, 1});
        return true;
    }
  }

  // The powers in base order, those of one base merged.
  static bool normalize(CountedTerm& t) {
    PowerList& p = t.Parts;
    for (std::size_t i = 1; i < p.size(); ++i) {
      const CountedPower q = p[i];
      std::size_t j = i;
      for (; j > 0 && q.Base < p[j - 1].Base; --j) p[j] = p[j - 1];
      p[j] = q;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (kept > 0 && p[kept - 1].Base == p[i].Base) {
        if (p[kept - 1].Symbolic || p[i].Symbolic) return false;
        p[kept - 1].Exponent += p[i].Exponent;
        if (!IsInt32(p[kept - 1].Exponent)) return false;
      } else {
        p[kept++] = p[i];
      }
    }
    p.resize(kept);
    return true;
  }

  // A base whose integer powers the product rule adds up, and leaves as they
  // are but for the Rewritten ones.
  bool mergingBase(Expr b) const {
    switch (b.Type) {
      case ExprType::Symbol:
        return b.Value != kSymI;
      case ExprType::Sin:
      case ExprType::Cos:
        return true;
      case ExprType::Log: {
        // Logarithms of numbers merge in the sum.
        const Expr a = m_.Take2(b)[1];
        return a.Type != ExprType::Integer && !isDivNum(m_, a);
      }
      default:
        return false;
    }
  }

  int number(Expr b) {
    const int n = bases_.getNumber(b);
    if (static_cast<std::size_t>(n) == kinds_.size()) kinds_.push_back(b.Type);
    return n;
  }

  const Memory& m_;
  // The function whose squares the power rule rewrites.
  const ExprType rewritten_;
  ExprBasis bases_;
  ExprBasis exponents_;
  std::vector<ExprType> kinds_;
  // Stable addresses: readings point at them.
  std::deque<CountedSum> sums_;
  std::unordered_map<int, CountedSum> oneMinusSquares_;
  std::unordered_map<const CountedSum*, int> sumIds_;
  std::map<std::vector<std::int64_t>, int> sumsByContent_;
};

// The collected terms: the coefficients of equal merged powers added up,
// in a table of open addressing over keys kept in one pool.
class LikeTerms {
 public:
  void Add(std::span<const std::int64_t> key, std::int64_t c) {
    if (2 * (entries_.size() + 1) > slots_.size()) grow();
    const std::size_t h = hash(key);
    for (std::size_t s = h & mask_;; s = (s + 1) & mask_) {
      if (slots_[s] == 0) {
        entries_.push_back({pool_.size(), key.size(), h, c});
        pool_.insert(pool_.end(), key.begin(), key.end());
        slots_[s] = static_cast<std::int32_t>(entries_.size());
        return;
      }
      Entry& e = entries_[static_cast<std::size_t>(slots_[s] - 1)];
      if (e.Hash == h && std::equal(key.begin(), key.end(), pool_.begin() + e.Offset,
                                    pool_.begin() + e.Offset + e.Length)) {
        e.Sum += c;
        return;
      }
    }
  }

  void Clear() {
    entries_.clear();
    pool_.clear();
    std::fill(slots_.begin(), slots_.end(), 0);
  }

  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (const Entry& e : entries_) {
      visit(std::span<const std::int64_t>(pool_.data() + e.Offset, e.Length), e.Sum);
    }
  }

  // The terms left, or none when a collected coefficient leaves 32 bits.
  std::optional<std::int64_t> Count() const {
    std::int64_t n = 0;
    for (const Entry& e : entries_) {
      if (!IsInt32(e.Sum)) return std::nullopt;
      if (e.Sum != 0) ++n;
    }
    return n;
  }

 private:
  struct Entry {
    std::size_t Offset;
    std::size_t Length;
    std::size_t Hash;
    // Exact: a few times 32767 coefficients of 32 bits each.
    std::int64_t Sum;
  };

  static std::size_t hash(std::span<const std::int64_t> key) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ key.size();
    for (const std::int64_t v : key) {
      h ^= static_cast<std::uint64_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return static_cast<std::size_t>(h);
  }

  void grow() {
    const std::size_t n = slots_.empty() ? 64 : 2 * slots_.size();
    slots_.assign(n, 0);
    mask_ = n - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      std::size_t s = entries_[i].Hash & mask_;
      while (slots_[s] != 0) s = (s + 1) & mask_;
      slots_[s] = static_cast<std::int32_t>(i + 1);
    }
  }

  std::vector<Entry> entries_;
  std::vector<std::int64_t> pool_;
  std::vector<std::int32_t> slots_;
  std::size_t mask_ = 0;
};

// Powers multiplied in and taken out again last first, as the walk over the
// choices of terms does: the merged exponent of every base in, and the bases
// in the order they came in.
class PowerAccumulator {
 public:
  void Add(std::span<const CountedPower> parts, int bases) {
    if (slots_.size() < static_cast<std::size_t>(bases)) slots_.resize(bases);
    for (const CountedPower& p : parts) {
      Slot& s = slots_[static_cast<std::size_t>(p.Base)];
      if (s.Parts++ == 0) in_.push_back(p.Base);
      if (p.Symbolic) {
        ++s.Symbolic;
        s.SymbolicExponent = p.Exponent;
      } else {
        s.Exponent += p.Exponent;
      }
    }
  }
  void Remove(std::span<const CountedPower> parts) {
    for (std::size_t i = parts.size(); i-- > 0;) {
      const CountedPower& p = parts[i];
      Slot& s = slots_[static_cast<std::size_t>(p.Base)];
      if (--s.Parts == 0) in_.pop_back();
      if (p.Symbolic) {
        --s.Symbolic;
      } else {
        s.Exponent -= p.Exponent;
      }
    }
  }
  // The merged powers in base order; false when a power that is not an
  // integer one meets another of its base, or an exponent leaves 32 bits.
  bool Merged(PowerList& out) {
    order_.assign(in_.begin(), in_.end());
    std::sort(order_.begin(), order_.end());
    out.clear();
    for (const int b : order_) {
      const Slot& s = slots_[static_cast<std::size_t>(b)];
      if (s.Symbolic > 0) {
        if (s.Parts > 1) return false;
        out.push_back({b, true, s.SymbolicExponent});
      } else if (s.Exponent != 0) {
        if (!IsInt32(s.Exponent)) return false;
        out.push_back({b, false, s.Exponent});
      }
    }
    return true;
  }

 private:
  struct Slot {
    std::int64_t Exponent = 0;
    std::int64_t SymbolicExponent = 0;
    std::int32_t Parts = 0;
    std::int32_t Symbolic = 0;
  };
  std::vector<Slot> slots_;
  std::vector<int> in_;
  boost::container::small_vector<int, 16> order_;
};

}  // namespace term_count

// The reader and the readings of sum factors, kept for the run: a sum
// nested in a derivative is a factor of every product above it.
struct TermCountCache {
  explicit TermCountCache(MemoryContext& ctx) : Reader(ctx) {}
  term_count::FactorReader Reader;
  // None for a sum with a term the count does not know.
  std::unordered_map<Expr, std::optional<std::vector<term_count::Reading>>> SumReadings;
};

namespace term_count {

// Every product of one term: its other factors times one term of each copy
// of each sum factor, simplified as the product rule leaves it and added to
// the collected terms as the sum rule sees it.
class ProductWalk {
 public:
  ProductWalk(FactorReader& reader, LikeTerms& terms) : reader_(reader), terms_(terms) {}

  bool Run(const Reading& others, std::span<const std::vector<Reading>* const> copies) {
    powers_.Add(spanOf(others.Term.Parts), reader_.Bases());
    sums_.assign(others.Sums.begin(), others.Sums.end());
    const bool ok = walk(copies, others.Term.Coeff);
    powers_.Remove(spanOf(others.Term.Parts));
    return ok;
  }

 private:
  bool walk(std::span<const std::vector<Reading>* const> copies, std::int64_t coeff) {
    if (copies.empty()) return product(coeff);
    const std::size_t sums = sums_.size();
    for (const Reading& r : *copies.front()) {
      std::int64_t c = coeff;
      if (!multiply(c, r.Term.Coeff)) return false;
      powers_.Add(spanOf(r.Term.Parts), reader_.Bases());
      sums_.insert(sums_.end(), r.Sums.begin(), r.Sums.end());
      const bool ok = walk(copies.subspan(1), c);
      powers_.Remove(spanOf(r.Term.Parts));
      sums_.resize(sums);
      if (!ok) return false;
    }
    return true;
  }

  // The simplified product: its powers merged, a Rewritten power turned into
  // its sum, and then, as the sum rule sees it: a product over one sum is
  // distributed over it; a product over several is multiplied out by its
  // own expansion step when that leaves it no longer than its sums, and
  // stands as one term otherwise.
  bool product(std::int64_t coeff) {
    if (!powers_.Merged(merged_)) return false;
    factors_.assign(sums_.begin(), sums_.end());
    for (CountedPower& p : merged_) {
      if (!reader_.Rewritten(p)) continue;
      const CountedSum* sum = reader_.RewrittenSum(p);
      if (sum == nullptr) return false;
      factors_.push_back(sum);
      p.Exponent -= 2;
    }
    if (factors_.empty()) return add(terms_, merged_, coeff);
    if (factors_.size() > kMaxSums) return false;
    // A sum met twice becomes a power of it, which the count does not follow.
    for (std::size_t i = 0; i < factors_.size(); ++i) {
      ids_[i] = reader_.SumId(factors_[i]);
      for (std::size_t j = 0; j < i; ++j) {
        if (ids_[i] == ids_[j]) return false;
      }
    }
    if (factors_.size() == 1) return multiplyOut(terms_, coeff);
    std::int64_t products = 1, inputs = 0;
    for (const CountedSum* f : factors_) {
      products *= static_cast<std::int64_t>(f->size());
      inputs += static_cast<std::int64_t>(f->size());
      // Past the most operands of a sum, the automatic policy builds nothing.
      if (products > Memory::kMaxOperands) return standsAlone(coeff);
    }
    own_.Clear();
    if (!multiplyOut(own_, coeff)) return false;
    const std::optional<std::int64_t> k = own_.Count();
    if (!k) return false;
    if (std::max<std::int64_t>(*k, 1) > inputs) return standsAlone(coeff);
    own_.ForEach([this](std::span<const std::int64_t> key, std::int64_t c) { terms_.Add(key, c); });
    return true;
  }

  // The product left as it is: its merged powers and its sums make its rest.
  bool standsAlone(std::int64_t coeff) {
    key_.clear();
    appendKey(merged_);
    std::sort(ids_.begin(), ids_.begin() + static_cast<std::ptrdiff_t>(factors_.size()));
    for (std::size_t i = 0; i < factors_.size(); ++i) {
      key_.push_back(-1 - std::int64_t{ids_[i]});
      key_.push_back(1);
    }
    terms_.Add(std::span<const std::int64_t>(key_.data(), key_.size()), coeff);
    return true;
  }

  // The merged powers times every choice of one term from each sum, each
  // product simplified on its own: one that would be rewritten again is a
  // sum standing as one term, which the count does not follow.
  bool multiplyOut(LikeTerms& out, std::int64_t coeff) {
    return choose(out, 0, coeff, merged_);
  }

  bool choose(LikeTerms& out, std::size_t j, std::int64_t coeff, const PowerList& parts) {
    if (j == factors_.size()) {
      for (const CountedPower& p : parts) {
        if (reader_.Rewritten(p)) return false;
      }
      return add(out, parts, coeff);
    }
    PowerList more;
    for (const CountedTerm& t : *factors_[j]) {
      std::int64_t c = coeff;
      if (!multiply(c, t.Coeff) || !mergePowers(spanOf(parts), spanOf(t.Parts), more) ||
          !choose(out, j + 1, c, more)) {
        return false;
      }
    }
    return true;
  }

  void appendKey(const PowerList& merged) {
    for (const CountedPower& p : merged) {
      if (p.Exponent == 0 && !p.Symbolic) continue;
      key_.push_back(2 * std::int64_t{p.Base} + (p.Symbolic ? 1 : 0));
      key_.push_back(p.Exponent);
    }
  }

  bool add(LikeTerms& out, const PowerList& merged, std::int64_t coeff) {
    key_.clear();
    appendKey(merged);
    out.Add(std::span<const std::int64_t>(key_.data(), key_.size()), coeff);
    return true;
  }

  // At most this many sums in one product.
  static constexpr std::size_t kMaxSums = 8;

  FactorReader& reader_;
  LikeTerms& terms_;
  PowerAccumulator powers_;
  PowerList merged_;
  boost::container::small_vector<const CountedSum*, 4> sums_, factors_;
  std::array<int, kMaxSums> ids_{};
  // The terms of one product's own expansion, kept for the next.
  LikeTerms own_;
  boost::container::small_vector<std::int64_t, 32> key_;
};

// The readings of a sum factor's terms, once per run.
const std::optional<std::vector<Reading>>& readingsOf(TermCountCache& cache, const SumFactor& s) {
  const auto [at, added] = cache.SumReadings.try_emplace(s.Sum);
  if (added) {
    std::vector<Reading> readings(s.Terms.size());
    for (std::size_t i = 0; i < s.Terms.size(); ++i) {
      if (!cache.Reader.Read(s.Terms[i], readings[i])) return at->second;
    }
    at->second = std::move(readings);
  }
  return at->second;
}

}  // namespace term_count

std::optional<std::int64_t> expansionTermCount(MemoryContext& ctx, const ExpansionPlan& plan) {
  using namespace term_count;
  if (simplifyNesting() + kNestingMargin > kMaxSimplifyDepth) return std::nullopt;
  if (!ctx.termCountCache) ctx.termCountCache = std::make_shared<TermCountCache>(ctx);
  TermCountCache& cache = *ctx.termCountCache;
  LikeTerms terms;
  ProductWalk walk(cache.Reader, terms);
  std::vector<const std::vector<Reading>*> copies;
  for (const ClassifiedTerm& t : plan.Terms) {
    Reading others;
    for (const Expr f : t.Others) {
      if (!cache.Reader.Read(f, others)) return std::nullopt;
    }
    copies.clear();
    for (const SumFactor& s : t.Sums) {
      const std::optional<std::vector<Reading>>& readings = readingsOf(cache, s);
      if (!readings) return std::nullopt;
      copies.insert(copies.end(), static_cast<std::size_t>(s.Exponent), &*readings);
    }
    if (!walk.Run(others, copies)) return std::nullopt;
  }
  const std::optional<std::int64_t> n = terms.Count();
  if (!n) return std::nullopt;
  // No term left is the integer 0, one is that term itself.
  return std::max<std::int64_t>(*n, 1);
}

}  // namespace ng
