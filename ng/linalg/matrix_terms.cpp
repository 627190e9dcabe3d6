#include "ng/linalg/matrix_terms.h"

#include <array>
#include <cstdint>

#include "ng/run/memory_context.h"

namespace ng {

namespace {

// Raises error 1 unless a list of count terms fits one sum.
void checkTermCount(const MemoryContext& run, std::int64_t count) {
  if (count > Memory::kMaxOperands) run.Error(ErrorType::TooManyOperands);
}

// m^n, or kMaxOperands + 1 once it is larger.
std::int64_t cappedPower(std::int64_t m, int n) {
  std::int64_t p = 1;
  for (int i = 0; i < n && p <= Memory::kMaxOperands; ++i) p *= m;
  return p;
}

Expr rawProduct(MemoryContext& run, Expr a, Expr b) {
  const std::array<Expr, 2> factors = {a, b};
  return run->MatMul(factors);
}

// Every ordered raw product a · b, a from the first list outer.
std::vector<Expr> products(MemoryContext& run, std::span<const Expr> left,
                           std::span<const Expr> right) {
  std::vector<Expr> out;
  out.reserve(left.size() * right.size());
  for (const Expr a : left) {
    for (const Expr b : right) out.push_back(rawProduct(run, a, b));
  }
  return out;
}

}  // namespace

std::vector<Expr> polyMatPow(MemoryContext& run, std::span<const Expr> terms, int n, int rows,
                             int cols) {
  util::Assert(n >= 0, "invalid argument");
  if (n == 1) return std::vector<Expr>(terms.begin(), terms.end());
  // The last list built is the largest: m^n terms.
  checkTermCount(run, cappedPower(static_cast<std::int64_t>(terms.size()), n));
  std::vector<Expr> result = {run.MatOne(rows, cols)};
  std::vector<Expr> base(terms.begin(), terms.end());
  for (bool first = true; n > 0; first = false, n >>= 1) {
    if (!first) base = products(run, base, base);
    if (n & 1) result = products(run, result, base);
  }
  return result;
}

std::vector<Expr> matrixVectorTermsProduct(MemoryContext& run, std::span<const Expr> terms1,
                                           std::span<const Expr> terms2, TermProduct kind) {
  checkTermCount(run, static_cast<std::int64_t>(terms1.size()) * terms2.size());
  if (kind == TermProduct::Matrix) return products(run, terms1, terms2);
  std::vector<Expr> out;
  out.reserve(terms1.size() * terms2.size());
  for (const Expr a : terms1) {
    for (const Expr b : terms2)
      out.push_back(kind == TermProduct::Inner ? run.Dot(a, b) : run.Crs(a, b));
  }
  return out;
}

}  // namespace ng
