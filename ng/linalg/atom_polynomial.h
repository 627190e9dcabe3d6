#pragma once
// Matrix entries read as polynomials, for determinants and inverses without
// division by a pivot. An atom is a symbol, or any other scalar expression
// that is not a sum, a product, a quotient or an integer power (a sum to an
// integer power is an atom with that exponent); exponents may be negative,
// so a polynomial here is a Laurent polynomial in its atoms. Identities of
// such polynomials hold whatever the atoms' values, so results stay right
// where values make a minor of the matrix vanish.
//
// Coefficients are integers exact in 64 bits; one that leaves them fails
// with error 2, and so does an exponent that leaves 32 bits.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "ng/eval/memory_context.h"
#include "ng/linalg/expr_grid.h"
#include "ng/store/expr.h"

namespace ng {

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

// Checked 64-bit steps: error 2 on overflow.
std::int64_t polyMul(std::int64_t a, std::int64_t b);
std::int64_t polyAdd(std::int64_t a, std::int64_t b);
std::int64_t polyLcm(std::int64_t a, std::int64_t b);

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
  std::size_t NonZeroTerms() const;
  bool Zero() const { return NonZeroTerms() == 0; }
  // The one term, when there is exactly one that is not 0.
  const Term* Single() const;

  static AtomPolynomial Constant(std::int64_t c);

  void Add(std::span<const AtomPower> m, std::int64_t c);
  // this += sign · a · b; scratch holds one monomial at a time.
  void AddProduct(const AtomPolynomial& a, const AtomPolynomial& b, std::int64_t sign,
                  std::vector<AtomPower>& scratch);
  static AtomPolynomial Product(const AtomPolynomial& a, const AtomPolynomial& b);

  // Every coefficient times k.
  void Scale(std::int64_t k);
  // The greatest common divisor of the coefficients (0 for none).
  std::int64_t Content() const;
  // Every coefficient divided by k, which divides them all.
  void DivideExactly(std::int64_t k);
  // The least exponent of each atom over the terms that are not 0 (0 for an
  // atom a term lacks), indexed by atom; atoms past the end have 0.
  std::vector<std::int32_t> LeastExponents(std::size_t atoms) const;
  // Every monomial divided by the monomial of the given exponents per atom.
  AtomPolynomial Shifted(std::span<const std::int32_t> exponents) const;

 private:
  static std::uint64_t hash(std::span<const AtomPower> m);
  void grow();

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
  void Reduce();
};

// Reads entries as quotients of polynomials in atoms; an atom is found again
// by its structure. Fails (Ok() false) at the first atom that is a matrix.
class AtomReader {
 public:
  explicit AtomReader(MemoryContext& run) : run_(run) {}

  bool Ok() const { return ok_; }
  Expr Atom(std::uint32_t i) const { return atoms_[i]; }
  std::size_t AtomCount() const { return atoms_.size(); }

  AtomQuotient Read(Expr x);

 private:
  AtomQuotient power(Expr b, std::int32_t k);
  AtomQuotient atom(Expr x, std::int32_t e);
  std::int32_t index(Expr x);

  MemoryContext& run_;
  std::vector<Expr> atoms_;
  std::unordered_map<std::int32_t, std::uint32_t> symbols_;
  std::vector<std::uint32_t> compound_;
  bool ok_ = true;
};

// A square matrix read by rows: each row times the least common multiple of
// its denominators, so that its entries are polynomials with integer
// coefficients.
struct AtomMatrix {
  int N = 0;
  std::vector<AtomPolynomial> Entries;  // row by row
  std::vector<std::int64_t> RowScale;   // what each row was multiplied by
  std::int64_t Scale = 1;               // their product

  const AtomPolynomial& at(int i, int j) const {
    return Entries[static_cast<std::size_t>(i) * N + j];
  }
};

// The matrix's entries through the reader; false when an entry holds a
// matrix.
bool readAtomMatrix(AtomReader& reader, const ExprGrid& a, AtomMatrix& out);

// The polynomial as a raw sum of products of numbers and powers of atoms,
// each coefficient over den, left for the caller to simplify; error 2 for a
// reduced coefficient that leaves 32 bits.
Expr atomPolynomialExpr(MemoryContext& run, const AtomReader& reader, const AtomPolynomial& p,
                        std::int64_t den);

}  // namespace ng
