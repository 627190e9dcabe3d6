/*
 * Turns expressions into sparse polynomials with 64-bit integer coefficients over an integer
 * denominator, computes with them and builds expressions again. What is not a number, sum,
 * product, quotient or integer power becomes an atom, numbered at first sight by AtomReader; a
 * monomial is a list of atom powers, where negative exponents are allowed. readAtomMatrix reads
 * the entries through one reader and clears the denominators row by row; atomPolynomialExpr must
 * get that same reader, since monomials hold only atom numbers. An operand that cannot be read
 * clears the reader's ok_, while overflow throws.
 */
#include "ng/linalg/atom_polynomial.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "ng/eval/error.h"
#include "ng/linalg/matrix_shape.h"
#include "ng/store/int32.h"
#include "ng/store/num_quotient.h"

namespace ng {

namespace {

[[noreturn]] void polyOverflow() {
  throw Error(ErrorType::IntegerOverflow);
}

// b^k by squaring, k >= 0; 1 and -1 at once whatever k.
std::int64_t polyPower(std::int64_t b, std::int32_t k) {
  if (b == 1 || b == 0) return k == 0 ? 1 : b;
  if (b == -1) return k % 2 == 0 ? 1 : -1;
  std::int64_t r = 1;
  for (;;) {
    if (k & 1) r = polyMul(r, b);
    k >>= 1;
    // Leaving before the next squaring matters: for 2^62 the last base used is 2^32, and squaring
    // it once more would throw although the result fits.
    if (k == 0) return r;
    b = polyMul(b, b);
  }
}

std::int32_t checkedExponent(std::int64_t e) {
  // The range is symmetric, without the least 32-bit integer, so that an exponent can be negated
  // later.
  if (e > kMaxInt32 || e < -kMaxInt32) polyOverflow();
  return static_cast<std::int32_t>(e);
}

// a · b of two monomials into out.
void multiplyMonomials(std::span<const AtomPower> a, std::span<const AtomPower> b,
                       std::vector<AtomPower>& out) {
  // A merge of two lists sorted by atom, each atom once in a list; out must be neither input,
  // being cleared first. Exponents that cancel are dropped, so equal monomials have equal lists: x
  // y^2 times y^-2 z gives x z.
  out.clear();
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const std::uint32_t u = atomOfPower(a[i]), v = atomOfPower(b[j]);
    if (u < v) {
      out.push_back(a[i++]);
    } else if (v < u) {
      out.push_back(b[j++]);
    } else {
      const std::int32_t e = checkedExponent(std::int64_t{exponentOfPower(a[i])} +
                                             exponentOfPower(b[j]));
      if (e != 0) out.push_back(atomPower(u, e));
      ++i;
      ++j;
    }
  }
  out.insert(out.end(), a.begin() + static_cast<std::ptrdiff_t>(i), a.end());
  out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(j), b.end());
}

AtomQuotient quotientProduct(const AtomQuotient& a, const AtomQuotient& b) {
  AtomQuotient out{AtomPolynomial::Product(a.P, b.P), polyMul(a.Den, b.Den)};
  out.Reduce();
  return out;
}

}  // namespace

std::int64_t polyMul(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) polyOverflow();
  return r;
}

std::int64_t polyAdd(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) polyOverflow();
  return r;
}

std::int64_t polyLcm(std::int64_t a, std::int64_t b) {
  // Dividing before multiplying keeps the intermediate small: for 4 and 6, 4 / 2 = 2, then 2 * 6 =
  // 12. Both arguments must be positive, as denominators are here.
  return polyMul(a / std::gcd(a, b), b);
}

// --- AtomPolynomial -----------------------------------------------------------

std::size_t AtomPolynomial::NonZeroTerms() const {
  // Terms that cancelled stay in terms_ with coefficient 0, because slots_ refers to terms by
  // index; the size of terms_ is only an upper bound.
  return static_cast<std::size_t>(
      std::count_if(terms_.begin(), terms_.end(), [](const Term& t) { return t.Coeff != 0; }));
}

const AtomPolynomial::Term* AtomPolynomial::Single() const {
  // Null means either no nonzero term or more than one; callers cannot tell the two apart.
  const Term* found = nullptr;
  for (const Term& t : terms_) {
    if (t.Coeff == 0) continue;
    if (found != nullptr) return nullptr;
    found = &t;
  }
  return found;
}

AtomPolynomial AtomPolynomial::Constant(std::int64_t c) {
  AtomPolynomial p;
  if (c != 0) p.Add({}, c);
  return p;
}

void AtomPolynomial::Add(std::span<const AtomPower> m, std::int64_t c) {
  // Growth comes before probing, since it moves the slots. The table stays at most half full, so a
  // probe always meets an empty slot: with 8 slots the fifth term grows it to 16.
  if (2 * (terms_.size() + 1) > slots_.size()) grow();
  const std::uint64_t h = hash(m);
  for (std::size_t s = h & mask_;; s = (s + 1) & mask_) {
    const std::int32_t at = slots_[s];
    if (at == 0) {
      // A slot holds the term's index plus one, leaving 0 for an empty slot.
      slots_[s] = static_cast<std::int32_t>(terms_.size() + 1);
      // The term records the pool's size as its start, so it must be pushed before the powers are
      // appended. m must not view this polynomial's own pool_, which the append may reallocate.
      terms_.push_back(
          {c, static_cast<std::uint32_t>(pool_.size()), static_cast<std::uint32_t>(m.size())});
      pool_.insert(pool_.end(), m.begin(), m.end());
      return;
    }
    Term& t = terms_[static_cast<std::size_t>(at - 1)];
    const std::span<const AtomPower> there = Monomial(t);
    if (std::equal(there.begin(), there.end(), m.begin(), m.end())) {
      t.Coeff = polyAdd(t.Coeff, c);
      return;
    }
  }
}

void AtomPolynomial::AddProduct(const AtomPolynomial& a, const AtomPolynomial& b,
                                std::int64_t sign, std::vector<AtomPower>& scratch) {
  // The target must be neither a nor b: Add may reallocate terms_ while these loops walk the
  // operands' terms.
  for (const Term& s : a.terms_) {
    if (s.Coeff == 0) continue;
    const std::int64_t c = polyMul(sign, s.Coeff);
    for (const Term& t : b.terms_) {
      if (t.Coeff == 0) continue;
      multiplyMonomials(a.Monomial(s), b.Monomial(t), scratch);
      Add(scratch, polyMul(c, t.Coeff));
    }
  }
}

AtomPolynomial AtomPolynomial::Product(const AtomPolynomial& a, const AtomPolynomial& b) {
  AtomPolynomial out;
  std::vector<AtomPower> scratch;
  out.AddProduct(a, b, 1, scratch);
  return out;
}

void AtomPolynomial::Scale(std::int64_t k) {
  for (Term& t : terms_) t.Coeff = polyMul(t.Coeff, k);
}

std::int64_t AtomPolynomial::Content() const {
  std::int64_t g = 0;
  // Cancelled terms do not disturb the result, as gcd(g, 0) is g; a zero polynomial gives 0.
  for (const Term& t : terms_) g = std::gcd(g, t.Coeff);
  return g;
}

void AtomPolynomial::DivideExactly(std::int64_t k) {
  for (Term& t : terms_) t.Coeff /= k;
}

std::vector<std::int32_t> AtomPolynomial::LeastExponents(std::size_t atoms) const {
  std::vector<std::int32_t> least(atoms, 0);
  std::vector<std::int32_t> seen(atoms, 0);
  bool first = true;
  for (const Term& t : terms_) {
    if (t.Coeff == 0) continue;
    // An atom a term lacks has the exponent 0 there.
    std::fill(seen.begin(), seen.end(), 0);
    for (const AtomPower f : Monomial(t)) {
      const std::uint32_t a = atomOfPower(f);
      if (a >= atoms) continue;
      seen[a] = exponentOfPower(f);
    }
    for (std::size_t a = 0; a < atoms; ++a) {
      // The first nonzero term sets the minima; starting from the initial zeros would hide
      // positive ones. For x^2 y^-1 + x^3 the result is 2 for x and -1 for y.
      least[a] = first ? seen[a] : std::min(least[a], seen[a]);
    }
    first = false;
  }
  return least;
}

AtomPolynomial AtomPolynomial::Shifted(std::span<const std::int32_t> exponents) const {
  AtomPolynomial out;
  std::vector<AtomPower> m;
  for (const Term& t : terms_) {
    if (t.Coeff == 0) continue;
    m.clear();
    std::size_t a = 0;
    // Emits the atoms below upTo that the term lacks, with the negated shift, so the new monomial
    // stays sorted. Shifting x^2 y^-1 + x^3 by (2, -1) gives 1 + x y.
    const auto lower = [&](std::uint32_t upTo) {
      for (; a < upTo && a < exponents.size(); ++a) {
        if (exponents[a] != 0) m.push_back(atomPower(static_cast<std::uint32_t>(a), -exponents[a]));
      }
      a = std::max<std::size_t>(a, upTo);
    };
    for (const AtomPower f : Monomial(t)) {
      const std::uint32_t atom = atomOfPower(f);
      lower(atom);
      const std::int32_t shift = atom < exponents.size() ? exponents[atom] : 0;
      const std::int32_t e = checkedExponent(std::int64_t{exponentOfPower(f)} - shift);
      if (e != 0) m.push_back(atomPower(atom, e));
      a = atom + 1;
    }
    lower(static_cast<std::uint32_t>(exponents.size()));
    out.Add(m, t.Coeff);
  }
  return out;
}

std::uint64_t AtomPolynomial::hash(std::span<const AtomPower> m) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull ^ m.size();
  for (const AtomPower f : m) {
    h = (h ^ f) * 0xff51afd7ed558ccdull;
    // The slot is taken from the low bits, so the high half is folded into them.
    h ^= h >> 32;
  }
  return h;
}

void AtomPolynomial::grow() {
  const std::size_t n = slots_.empty() ? 8 : 2 * slots_.size();
  slots_.assign(n, 0);
  mask_ = n - 1;
  // The terms are distinct already, so they are placed again without comparing monomials.
  for (std::size_t i = 0; i < terms_.size(); ++i) {
    std::size_t s = hash(Monomial(terms_[i])) & mask_;
    while (slots_[s] != 0) s = (s + 1) & mask_;
    slots_[s] = static_cast<std::int32_t>(i + 1);
  }
}

void AtomQuotient::Reduce() {
  // For a zero polynomial the content is 0 and the gcd is Den, so Den becomes 1. (6x + 4y)/8
  // becomes (3x + 2y)/4.
  const std::int64_t g = std::gcd(P.Content(), Den);
  if (g > 1) {
    P.DivideExactly(g);
    Den /= g;
  }
}

// --- AtomReader ---------------------------------------------------------------

AtomQuotient AtomReader::Read(Expr x) {
  // After a refused atom the remaining reads return at once with an empty quotient, which is no
  // value; Ok() must be tested before the result is used.
  if (!ok_) return {};
  switch (x.Type) {
    case ExprType::Integer:
      return {AtomPolynomial::Constant(x.Value), 1};
    case ExprType::Add: {
      AtomQuotient sum;
      for (const Expr t : run_->List(x)) {
        AtomQuotient q = Read(t);
        // Both sides are brought to the common denominator: x/4 + x/6 becomes (3x + 2x)/12.
        // Reducing after each term keeps the integers small, so overflow comes later.
        const std::int64_t l = polyLcm(sum.Den, q.Den);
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
      for (const Expr f : run_->List(x)) product = quotientProduct(product, Read(f));
      return product;
    }
    case ExprType::Div: {
      if (const NumQuotient f = unDivNum(run_.Mem(), x); f.Ok) {
        const std::int64_t p = f.P, q = f.Q;
        return {AtomPolynomial::Constant(q < 0 ? -p : p), q < 0 ? -q : q};
      }
      const auto [n, d] = run_->Take2(x);
      // Division is a product with the power -1, so x / y^2 reads as x y^-2.
      return quotientProduct(Read(n), power(d, -1));
    }
    case ExprType::Pow: {
      const auto [b, y] = run_->Take2(x);
      // The exponent 0 keeps the whole power as an atom, and the least 32-bit integer is excluded
      // because power() negates k.
      if (y.Type == ExprType::Integer && y.Value != 0 && y.Value != INT32_MIN) {
        return power(b, y.Value);
      }
      return atom(x, 1);
    }
    default:
      return atom(x, 1);
  }
}

// b^k for an integer k: a monomial's power, or b itself as an atom to the
// power k when b is a sum (or reads as several terms).
AtomQuotient AtomReader::power(Expr b, std::int32_t k) {
  // Tested before Read, which would enter the parts of the sum as atoms of their own.
  if (b.Type == ExprType::Add) return atom(b, k);
  const AtomQuotient q = Read(b);
  if (!ok_) return {};
  // A base that reads as zero has no single term either and becomes an atom, so the swap below
  // never makes a zero denominator.
  const AtomPolynomial::Term* t = q.P.Single();
  if (t == nullptr) return atom(b, k);
  std::vector<AtomPower> m;
  for (const AtomPower f : q.P.Monomial(*t)) {
    m.push_back(atomPower(atomOfPower(f), checkedExponent(polyMul(exponentOfPower(f), k))));
  }
  // (c/d)^k, the sign kept in the numerator.
  std::int64_t num = t->Coeff, den = q.Den;
  // For (-2/3)^-3 the swap gives 3/-2, then -3/2, and the result is -27/8.
  if (k < 0) {
    std::swap(num, den);
    if (den < 0) {
      num = -num;
      den = -den;
    }
  }
  AtomQuotient out;
  out.P.Add(m, polyPower(num, k < 0 ? -k : k));
  out.Den = polyPower(den, k < 0 ? -k : k);
  return out;
}

AtomQuotient AtomReader::atom(Expr x, std::int32_t e) {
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

std::int32_t AtomReader::index(Expr x) {
  if (x.Type == ExprType::Symbol) {
    // Known atoms are found before the matrix test, so an atom is tested only when it is new.
    // Symbols are found by code, other atoms by comparing with each compound one in turn.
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

// --- Matrices and expressions ---------------------------------------------------

bool readAtomMatrix(AtomReader& reader, const ExprGrid& a, AtomMatrix& out) {
  // The grid must be square. On false, out is only partly filled.
  const int n = a.Rows();
  out.N = n;
  out.Entries.assign(static_cast<std::size_t>(n) * n, AtomPolynomial());
  out.RowScale.assign(static_cast<std::size_t>(n), 1);
  out.Scale = 1;
  for (int i = 0; i < n; ++i) {
    std::vector<AtomQuotient> row;
    std::int64_t l = 1;
    for (const Expr x : a.Row(i)) {
      row.push_back(reader.Read(x));
      if (!reader.Ok()) return false;
      // The row x/2, y/3 gets the scale 6 and the entries 3x and 2y.
      l = polyLcm(l, row.back().Den);
    }
    for (int j = 0; j < n; ++j) {
      AtomQuotient& q = row[static_cast<std::size_t>(j)];
      // A zero entry stays an empty polynomial even if it holds cancelled terms; atomMinors skips
      // factors without terms.
      if (q.P.Zero()) continue;
      q.P.Scale(l / q.Den);
      out.Entries[static_cast<std::size_t>(i) * n + j] = std::move(q.P);
    }
    out.RowScale[static_cast<std::size_t>(i)] = l;
    // Scaling a row scales the determinant, so that of the entries is Scale times that of the
    // matrix read.
    out.Scale = polyMul(out.Scale, l);
  }
  return true;
}

Expr atomPolynomialExpr(MemoryContext& run, const AtomReader& reader, const AtomPolynomial& p,
                        std::int64_t den) {
  std::vector<Expr> terms, factors;
  for (const AtomPolynomial::Term& t : p.Terms()) {
    if (t.Coeff == 0) continue;
    // Each term is reduced by itself, so only the reduced numbers must fit 32 bits: (4x + 3y)/6
    // gives 2/3 x + 1/2 y. den must be positive.
    const std::int64_t g = std::gcd(t.Coeff, den);
    const std::int64_t num = t.Coeff / g, q = den / g;
    if (num > kMaxInt32 || num < -kMaxInt32 || q > kMaxInt32) polyOverflow();
    factors.clear();
    const Expr n = Expr::Integer(static_cast<std::int32_t>(num));
    factors.push_back(q == 1 ? n : run.Div(n, Expr::Integer(static_cast<std::int32_t>(q))));
    for (const AtomPower f : p.Monomial(t)) {
      const Expr a = reader.Atom(atomOfPower(f));
      const std::int32_t e = exponentOfPower(f);
      factors.push_back(e == 1 ? a : run->Pow(a, Expr::Integer(e)));
    }
    // A coefficient of 1 is dropped by MulL. Its sorting of the factors is allowed because the
    // reader refuses matrices as atoms.
    terms.push_back(run.MulL(factors));
  }
  return run.AddL(terms);
}

}  // namespace ng
