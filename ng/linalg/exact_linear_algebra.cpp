#include "ng/linalg/exact_linear_algebra.h"

#include <array>
#include <utility>
#include <vector>

#include "ng/eval/memory_context.h"
#include "ng/eval/error.h"
#include "ng/linalg/polynomial_determinant.h"
#include "ng/linalg/polynomial_inverse.h"
#include "ng/linalg/rational_linear_algebra.h"

namespace ng {

namespace {

// The row operations of the eliminations, each entry simplified as it is
// made; literal zeros are skipped, in divisions and in updates alike.
class ExactElimination {
 public:
  ExactElimination(MemoryContext& run, ElementSimplify simplify) : run_(run), simplify_(simplify) {}

  // The first row from i on whose entry in column i is not the literal 0.
  static int PivotRow(const ExprGrid& c, int i) {
    for (int j = i; j < c.Rows(); ++j) {
      if (NotZero(c.at(j, i))) return j;
    }
    return -1;
  }

  void DivideRow(ExprGrid& g, int i, Expr p) {
    for (Expr& x : g.Row(i)) {
      if (NotZero(x)) x = simplify_(run_, run_.Div(x, p));
    }
  }

  // row k += row i · f
  void AddMultiple(ExprGrid& g, int k, int i, Expr f) {
    const std::span<const Expr> src = std::as_const(g).Row(i);
    const std::span<Expr> dst = g.Row(k);
    for (std::size_t l = 0; l < dst.size(); ++l) {
      if (IsZero(src[l])) continue;
      const std::array<Expr, 2> product = {src[l], f};
      const std::array<Expr, 2> sum = {dst[l], run_.MulL(product)};
      dst[l] = simplify_(run_, run_.AddL(sum));
    }
  }

  // The factor that clears entry (k, i) with row i: the negated entry.
  Expr Clearing(const ExprGrid& c, int k, int i) { return run_->Minus(c.at(k, i)); }

 private:
  MemoryContext& run_;
  ElementSimplify simplify_;
};

// The entries of a grid computed in exact numbers, each through the
// element simplification.
ExprGrid simplified(MemoryContext& run, ExprGrid g, ElementSimplify simplify) {
  for (int i = 0; i < g.Rows(); ++i) {
    for (Expr& x : g.Row(i)) x = simplify(run, x);
  }
  return g;
}

// The adjugate over the determinant, for entries that read as polynomials;
// none for entries that hold matrices, or where a coefficient or a minor
// grows past what the expansion or an entry holds: elimination may still
// keep those small.
std::optional<PolynomialInverse> adjugateInverse(MemoryContext& run, const ExprGrid& a,
                                                 ElementSimplify simplify) {
  try {
    PolynomialInverse r = polynomialInverse(run, a, simplify);
    if (!r.Read) return std::nullopt;
    return r;
  } catch (const Error& e) {
    if (e.Type == ErrorType::IntegerOverflow || e.Type == ErrorType::TooManyOperands) {
      return std::nullopt;
    }
    throw;
  }
}

}  // namespace

ExprGrid matrixMultiply(MemoryContext& run, const ExprGrid& a, const ExprGrid& b,
                        ElementSimplify simplify) {
  util::Assert(a.Cols() == b.Rows(), "invalid argument");
  if (rationalEntries(run.Mem(), a) && rationalEntries(run.Mem(), b)) {
    return simplified(run, rationalMultiply(run, a, b), simplify);
  }
  ExprGrid out(a.Rows(), b.Cols());
  std::vector<Expr> products(b.Rows());
  for (int i = 0; i < a.Rows(); ++i) {
    for (int j = 0; j < b.Cols(); ++j) {
      for (int l = 0; l < b.Rows(); ++l) {
        const std::array<Expr, 2> pair = {a.at(i, l), b.at(l, j)};
        products[l] = run.MulL(pair);
      }
      out.at(i, j) = simplify(run, run.AddL(products));
    }
  }
  return out;
}

std::optional<ExprGrid> matrixInverse(MemoryContext& run, const ExprGrid& a,
                                      ElementSimplify simplify) {
  util::Assert(a.Square(), "invalid argument");
  if (rationalEntries(run.Mem(), a)) {
    std::optional<ExprGrid> r = rationalInverse(run, a);
    if (r) *r = simplified(run, *r, simplify);
    return r;
  }
  if (std::optional<PolynomialInverse> p = adjugateInverse(run, a, simplify)) return p->Inverse;
  const int n = a.Rows();
  ExactElimination e(run, simplify);
  ExprGrid c = a, d = ExprGrid::Identity(n);
  for (int i = 0; i < n; ++i) {
    const int j = ExactElimination::PivotRow(c, i);
    if (j < 0) return std::nullopt;
    if (j != i) {
      c.SwapRows(i, j);
      d.SwapRows(i, j);
    }
    const Expr p = c.at(i, i);
    e.DivideRow(c, i, p);
    e.DivideRow(d, i, p);
    for (int k = 0; k < n; ++k) {
      if (k == i) continue;
      const Expr f = e.Clearing(c, k, i);
      if (IsZero(f)) continue;
      e.AddMultiple(c, k, i, f);
      e.AddMultiple(d, k, i, f);
    }
  }
  return d;
}

std::optional<ExprGrid> matrixPower(MemoryContext& run, const ExprGrid& a, std::int32_t k,
                                    ElementSimplify simplify) {
  util::Assert(a.Square(), "invalid argument");
  std::optional<ExprGrid> base;
  if (k < 0) {
    base = matrixInverse(run, a, simplify);
    if (!base) return std::nullopt;
    // Of other entries than numbers, the inverse of the power: one quotient
    // per entry again, where the products of the inverse's quotients would
    // pile up denominators; and a power too large to build fails as soon as
    // the positive one would.
    if (k < -1 && k != INT32_MIN && !rationalEntries(run.Mem(), a)) {
      return matrixInverse(run, *matrixPower(run, a, -k, simplify), simplify);
    }
  } else {
    base = a;
  }
  // |k| without negating k: 0 - k in unsigned arithmetic.
  std::uint32_t e = k < 0 ? 0u - static_cast<std::uint32_t>(k) : static_cast<std::uint32_t>(k);
  if (e == 1) return base;
  ExprGrid result = ExprGrid::Identity(a.Rows());
  for (bool first = true; e > 0; first = false, e >>= 1) {
    if (!first) base = matrixMultiply(run, *base, *base, simplify);
    if (e & 1) result = matrixMultiply(run, result, *base, simplify);
  }
  return result;
}

Expr determinant(MemoryContext& run, const ExprGrid& a, ElementSimplify simplify) {
  util::Assert(a.Square(), "invalid argument");
  if (rationalEntries(run.Mem(), a)) return rationalDeterminant(run, a);
  if (const std::optional<Expr> p = polynomialDeterminant(run, a)) return *p;
  const int n = a.Rows();
  ExactElimination e(run, simplify);
  ExprGrid c = a;
  std::vector<Expr> factors;
  for (int i = 0; i < n; ++i) {
    const int k = ExactElimination::PivotRow(c, i);
    if (k < 0) return Expr::Integer(0);
    if (k != i) {
      c.SwapRows(i, k);
      factors.push_back(Memory::MinusOne());
    }
    const Expr p = c.at(i, i);
    factors.push_back(p);
    e.DivideRow(c, i, p);
    for (int r = i + 1; r < n; ++r) {
      const Expr f = e.Clearing(c, r, i);
      if (NotZero(f)) e.AddMultiple(c, r, i, f);
    }
  }
  return run.MulL(factors);
}

}  // namespace ng
