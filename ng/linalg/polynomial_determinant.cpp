#include "ng/linalg/polynomial_determinant.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ng/linalg/matrix_shape.h"
#include "ng/run/error.h"
#include "ng/store/int32.h"
#include "ng/store/num_quotient.h"
#include "util/panic.h"

namespace ng {

namespace {

// One factor of a monomial: the atom's index in the high half, its exponent
// in the low one. A monomial is a list of them sorted by atom, with no zero
// exponent.
using AtomPower = std::uint64_t;

constexpr AtomPower atomPower(std::uint32_t atom, std::int32_t e) {
  return (std::uint64_t{atom} << 32) | static_cast<std::uint32_t>(e);
}
constexpr std::uint32_t atomOfPower(AtomPower f) {
  return static_cast<std::uint32_t>(f >> 32);
}
constexpr std::int32_t exponentOfPower(AtomPower f) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(f));
}

[[noreturn]] void detOverflow() {
  throw Error(ErrorType::IntegerOverflow);
}

std::int64_t detMul(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) detOverflow();
  return r;
}

std::int64_t detAdd(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) detOverflow();
  return r;
}

// b^k by squaring, k >= 0; 1 and -1 at once whatever k.
std::int64_t detPower(std::int64_t b, std::int32_t k) {
  if (b == 1 || b == 0) return k == 0 ? 1 : b;
  if (b == -1) return k % 2 == 0 ? 1 : -1;
  std::int64_t r = 1;
  for (;;) {
    if (k & 1) r = detMul(r, b);
    k >>= 1;
    if (k == 0) return r;
    b = detMul(b, b);
  }
}

// a · b of two monomials into out.
void multiplyMonomials(std::span<const AtomPower> a, std::span<const AtomPower> b,
                       std::vector<AtomPower>& out) {
  out.clear();
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const std::uint32_t u = atomOfPower(a[i]), v = atomOfPower(b[j]);
    if (u < v) {
      out.push_back(a[i++]);
    } else if (v < u) {
      out.push_back(b[j++]);
    } else {
      std::int32_t e;
      if (__builtin_add_overflow(exponentOfPower(a[i]), exponentOfPower(b[j]), &e) ||
          e == INT32_MIN) {
        detOverflow();
      }
      if (e != 0) out.push_back(atomPower(u, e));
      ++i;
      ++j;
    }
  }
  out.insert(out.end(), a.begin() + static_cast<std::ptrdiff_t>(i), a.end());
  out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(j), b.end());
}

// A polynomial with integer coefficients: its terms in the order first met,
// their monomials in one pool, found again through a table of open
// addressing. A term whose coefficient cancels to 0 stays in the list.
class AtomPolynomial {
 public:
  struct Term {
    std::int64_t Coeff;
    std::uint32_t Begin;
    std::uint32_t Size;
  };

  std::span<const Term> Terms() const { return terms_; }
  std::span<const AtomPower> Monomial(const Term& t) const {
    return std::span<const AtomPower>(pool_).subspan(t.Begin, t.Size);
  }
  std::size_t NonZeroTerms() const {
    return static_cast<std::size_t>(std::count_if(terms_.begin(), terms_.end(),
                                                  [](const Term& t) { return t.Coeff != 0; }));
  }
  bool Zero() const { return NonZeroTerms() == 0; }
  // The one term, when there is exactly one that is not 0.
  const Term* Single() const {
    const Term* found = nullptr;
    for (const Term& t : terms_) {
      if (t.Coeff == 0) continue;
      if (found != nullptr) return nullptr;
      found = &t;
    }
    return found;
  }

  static AtomPolynomial Constant(std::int64_t c) {
    AtomPolynomial p;
    if (c != 0) p.Add({}, c);
    return p;
  }

  void Add(std::span<const AtomPower> m, std::int64_t c) {
    if (2 * (terms_.size() + 1) > slots_.size()) grow();
    const std::uint64_t h = hash(m);
    for (std::size_t s = h & mask_;; s = (s + 1) & mask_) {
      const std::int32_t at = slots_[s];
      if (at == 0) {
        slots_[s] = static_cast<std::int32_t>(terms_.size() + 1);
        terms_.push_back({c, static_cast<std::uint32_t>(pool_.size()),
                          static_cast<std::uint32_t>(m.size())});
        pool_.insert(pool_.end(), m.begin(), m.end());
        return;
      }
      Term& t = terms_[static_cast<std::size_t>(at - 1)];
      const std::span<const AtomPower> there = Monomial(t);
      if (std::equal(there.begin(), there.end(), m.begin(), m.end())) {
        t.Coeff = detAdd(t.Coeff, c);
        return;
      }
    }
  }

  // this += sign · a · b; scratch holds one monomial at a time.
  void AddProduct(const AtomPolynomial& a, const AtomPolynomial& b, std::int64_t sign,
                  std::vector<AtomPower>& scratch) {
    for (const Term& s : a.terms_) {
      if (s.Coeff == 0) continue;
      const std::int64_t c = detMul(sign, s.Coeff);
      for (const Term& t : b.terms_) {
        if (t.Coeff == 0) continue;
        multiplyMonomials(a.Monomial(s), b.Monomial(t), scratch);
        Add(scratch, detMul(c, t.Coeff));
      }
    }
  }

  static AtomPolynomial Product(const AtomPolynomial& a, const AtomPolynomial& b) {
    AtomPolynomial out;
    std::vector<AtomPower> scratch;
    out.AddProduct(a, b, 1, scratch);
    return out;
  }

  // Every coefficient times k.
  void Scale(std::int64_t k) {
    for (Term& t : terms_) t.Coeff = detMul(t.Coeff, k);
  }

  // The greatest common divisor of the coefficients (0 for none).
  std::int64_t Content() const {
    std::int64_t g = 0;
    for (const Term& t : terms_) g = std::gcd(g, t.Coeff);
    return g;
  }
  // Every coefficient divided by k, which divides them all.
  void DivideExactly(std::int64_t k) {
    for (Term& t : terms_) t.Coeff /= k;
  }

 private:
  static std::uint64_t hash(std::span<const AtomPower> m) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ m.size();
    for (const AtomPower f : m) {
      h = (h ^ f) * 0xff51afd7ed558ccdull;
      h ^= h >> 32;
    }
    return h;
  }
  void grow() {
    const std::size_t n = slots_.empty() ? 8 : 2 * slots_.size();
    slots_.assign(n, 0);
    mask_ = n - 1;
    for (std::size_t i = 0; i < terms_.size(); ++i) {
      std::size_t s = hash(Monomial(terms_[i])) & mask_;
      while (slots_[s] != 0) s = (s + 1) & mask_;
      slots_[s] = static_cast<std::int32_t>(i + 1);
    }
  }

  std::vector<Term> terms_;
  std::vector<AtomPower> pool_;
  std::vector<std::int32_t> slots_;
  std::size_t mask_ = 0;
};

// A polynomial over a positive denominator.
struct AtomQuotient {
  AtomPolynomial P;
  std::int64_t Den = 1;

  // The common factor of the coefficients and the denominator taken out.
  void Reduce() {
    const std::int64_t g = std::gcd(P.Content(), Den);
    if (g > 1) {
      P.DivideExactly(g);
      Den /= g;
    }
  }
};

std::int64_t detLcm(std::int64_t a, std::int64_t b) {
  return detMul(a / std::gcd(a, b), b);
}

// Reads entries as quotients of polynomials in atoms; an atom is found again
// by its structure. Fails (Ok() false) at the first atom that is a matrix.
class AtomReader {
 public:
  explicit AtomReader(MemoryContext& run) : run_(run) {}

  bool Ok() const { return ok_; }
  Expr Atom(std::uint32_t i) const { return atoms_[i]; }

  AtomQuotient Read(Expr x) {
    if (!ok_) return {};
    switch (x.Type) {
      case ExprType::Integer:
        return {AtomPolynomial::Constant(x.Value), 1};
      case ExprType::Add: {
        AtomQuotient sum;
        for (const Expr t : run_->List(x)) {
          AtomQuotient q = Read(t);
          const std::int64_t l = detLcm(sum.Den, q.Den);
          sum.P.Scale(l / sum.Den);
          q.P.Scale(l / q.Den);
          for (const AtomPolynomial::Term& term : q.P.Terms()) {
            if (term.Coeff != 0) sum.P.Add(q.P.Monomial(term), term.Coeff);
          }
          sum.Den = l;
          sum.Reduce();
        }
        return sum;
      }
      case ExprType::Mul: {
        AtomQuotient product{AtomPolynomial::Constant(1), 1};
        for (const Expr f : run_->List(x)) product = times(product, Read(f));
        return product;
      }
      case ExprType::Div: {
        if (const NumQuotient f = unDivNum(run_.Mem(), x); f.Ok) {
          const std::int64_t p = f.P, q = f.Q;
          return {AtomPolynomial::Constant(q < 0 ? -p : p), q < 0 ? -q : q};
        }
        const auto [n, d] = run_->Take2(x);
        return times(Read(n), power(d, -1));
      }
      case ExprType::Pow: {
        const auto [b, y] = run_->Take2(x);
        if (y.Type == ExprType::Integer && y.Value != 0 && y.Value != INT32_MIN) {
          return power(b, y.Value);
        }
        return atom(x, 1);
      }
      default:
        return atom(x, 1);
    }
  }

 private:
  static AtomQuotient times(const AtomQuotient& a, const AtomQuotient& b) {
    AtomQuotient out{AtomPolynomial::Product(a.P, b.P), detMul(a.Den, b.Den)};
    out.Reduce();
    return out;
  }

  // b^k for an integer k: a monomial's power, or b itself as an atom to the
  // power k when b is a sum (or reads as several terms).
  AtomQuotient power(Expr b, std::int32_t k) {
    if (b.Type == ExprType::Add) return atom(b, k);
    const AtomQuotient q = Read(b);
    if (!ok_) return {};
    const AtomPolynomial::Term* t = q.P.Single();
    if (t == nullptr) return atom(b, k);
    std::vector<AtomPower> m;
    for (const AtomPower f : q.P.Monomial(*t)) {
      const std::int64_t e = detMul(exponentOfPower(f), k);
      if (e > kMaxInt32 || e < -kMaxInt32) detOverflow();
      m.push_back(atomPower(atomOfPower(f), static_cast<std::int32_t>(e)));
    }
    // (c/d)^k, the sign kept in the numerator.
    std::int64_t num = t->Coeff, den = q.Den;
    if (k < 0) {
      std::swap(num, den);
      if (den < 0) {
        num = -num;
        den = -den;
      }
    }
    AtomQuotient out;
    out.P.Add(m, detPower(num, k < 0 ? -k : k));
    out.Den = detPower(den, k < 0 ? -k : k);
    return out;
  }

  AtomQuotient atom(Expr x, std::int32_t e) {
    const std::int32_t i = index(x);
    if (i < 0) {
      ok_ = false;
      return {};
    }
    AtomQuotient out;
    const AtomPower f = atomPower(static_cast<std::uint32_t>(i), e);
    out.P.Add(std::span<const AtomPower>(&f, 1), 1);
    return out;
  }

  std::int32_t index(Expr x) {
    if (x.Type == ExprType::Symbol) {
      if (const auto it = symbols_.find(x.Value); it != symbols_.end()) return it->second;
    } else {
      for (const std::uint32_t i : compound_) {
        if (run_.Compare(atoms_[i], x) == 0) return static_cast<std::int32_t>(i);
      }
    }
    // Products of matrices do not commute.
    if (matrixShape(run_, x)) return -1;
    const auto i = static_cast<std::uint32_t>(atoms_.size());
    atoms_.push_back(x);
    if (x.Type == ExprType::Symbol) {
      symbols_.emplace(x.Value, i);
    } else {
      compound_.push_back(i);
    }
    return static_cast<std::int32_t>(i);
  }

  MemoryContext& run_;
  std::vector<Expr> atoms_;
  std::unordered_map<std::int32_t, std::uint32_t> symbols_;
  std::vector<std::uint32_t> compound_;
  bool ok_ = true;
};

// The polynomial's terms as engine expressions, each coefficient over den.
Expr detExpression(MemoryContext& run, const AtomReader& reader, const AtomPolynomial& p,
                   std::int64_t den) {
  std::vector<Expr> terms, factors;
  for (const AtomPolynomial::Term& t : p.Terms()) {
    if (t.Coeff == 0) continue;
    const std::int64_t g = std::gcd(t.Coeff, den);
    const std::int64_t num = t.Coeff / g, q = den / g;
    if (num > kMaxInt32 || num < -kMaxInt32 || q > kMaxInt32) detOverflow();
    factors.clear();
    const Expr n = Expr::Integer(static_cast<std::int32_t>(num));
    factors.push_back(q == 1 ? n : run.Div(n, Expr::Integer(static_cast<std::int32_t>(q))));
    for (const AtomPower f : p.Monomial(t)) {
      const Expr a = reader.Atom(atomOfPower(f));
      const std::int32_t e = exponentOfPower(f);
      factors.push_back(e == 1 ? a : run->Pow(a, Expr::Integer(e)));
    }
    terms.push_back(run.MulL(factors));
  }
  return run.AddL(terms);
}

}  // namespace

std::optional<Expr> polynomialDeterminant(MemoryContext& run, const ExprGrid& a) {
  util::Assert(a.Square(), "invalid argument");
  const int n = a.Rows();
  AtomReader reader(run);
  // Each row times the least common multiple of its denominators, so that
  // the expansion runs in integer coefficients; den is their product.
  std::vector<AtomPolynomial> entries(static_cast<std::size_t>(n) * n);
  std::int64_t den = 1;
  for (int i = 0; i < n; ++i) {
    std::vector<AtomQuotient> row;
    std::int64_t l = 1;
    for (const Expr x : a.Row(i)) {
      row.push_back(reader.Read(x));
      if (!reader.Ok()) return std::nullopt;
      l = detLcm(l, row.back().Den);
    }
    for (int j = 0; j < n; ++j) {
      AtomQuotient& q = row[static_cast<std::size_t>(j)];
      if (q.P.Zero()) continue;
      q.P.Scale(l / q.Den);
      entries[static_cast<std::size_t>(i) * n + j] = std::move(q.P);
    }
    den = detMul(den, l);
  }

  // minors[S]: the minor of the last |S| rows and the columns in S, expanded
  // along its first row from the minors of one row fewer.
  const std::uint32_t full = (1u << n) - 1;
  std::vector<AtomPolynomial> minors(std::size_t{full} + 1);
  minors[0] = AtomPolynomial::Constant(1);
  std::vector<AtomPower> scratch;
  for (int k = 1; k <= n; ++k) {
    const int r = n - k;
    for (std::uint32_t s = 1; s <= full; ++s) {
      if (std::popcount(s) != k) continue;
      run.Mem();  // a cancelled run stops here
      AtomPolynomial& out = minors[s];
      std::int64_t sign = 1;
      for (int j = 0; j < n; ++j) {
        const std::uint32_t bit = 1u << j;
        if ((s & bit) == 0) continue;
        const AtomPolynomial& e = entries[static_cast<std::size_t>(r) * n + j];
        const AtomPolynomial& rest = minors[s ^ bit];
        if (!e.Terms().empty() && !rest.Terms().empty()) out.AddProduct(e, rest, sign, scratch);
        sign = -sign;
      }
      if (out.Terms().size() > Memory::kMaxOperands &&
          out.NonZeroTerms() > Memory::kMaxOperands) {
        run.Error(ErrorType::TooManyOperands);
      }
      if (out.Zero()) out = AtomPolynomial();
    }
    // The minors of one row fewer are not needed again.
    for (std::uint32_t s = 0; s <= full; ++s) {
      if (std::popcount(s) == k - 1) minors[s] = AtomPolynomial();
    }
  }
  return detExpression(run, reader, minors[full], den);
}

}  // namespace ng
