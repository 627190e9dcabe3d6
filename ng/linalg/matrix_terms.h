#pragma once
// Sums of matrix terms multiplied out, for the simplifier's rules on
// products, powers, inner and cross products of matrix sums. A term list
// stands for the matrix sum of its terms; matrix terms do not commute, so
// every ordered product is kept. The terms built here are raw or canonical
// products and are left for the caller to sum and simplify.
//
// The number of terms is known before anything is built: past 32767, the
// most operands a sum can hold, the operations raise engine error 1 at once
// instead of filling the arena with products that no sum could take.

#include <span>
#include <vector>

#include "ng/store/expr.h"

namespace ng {

class MemoryContext;

// The terms of (t1 + ... + tm)^n, n >= 0, for square rows × cols terms
// (a negative n is a programming error, "invalid argument"): n = 1 gives the
// terms themselves; otherwise squaring from the lowest bit starting from the
// one term identity, each step forming every ordered raw product of two
// terms, the left factor outer. n = 0 gives the identity alone.
std::vector<Expr> polyMatPow(MemoryContext& run, std::span<const Expr> terms, int n, int rows,
                             int cols);

// Every pairing a ∘ b, a from the first list outer, b from the second inner.
enum class TermProduct { Matrix, Inner, Cross };
std::vector<Expr> matrixVectorTermsProduct(MemoryContext& run, std::span<const Expr> terms1,
                                           std::span<const Expr> terms2, TermProduct kind);

// The raw matrix products, canonical inner products and canonical cross
// products of every pair.
inline std::vector<Expr> polyMatMul(MemoryContext& run, std::span<const Expr> terms1,
                                    std::span<const Expr> terms2) {
  return matrixVectorTermsProduct(run, terms1, terms2, TermProduct::Matrix);
}
inline std::vector<Expr> polyDot(MemoryContext& run, std::span<const Expr> terms1,
                                 std::span<const Expr> terms2) {
  return matrixVectorTermsProduct(run, terms1, terms2, TermProduct::Inner);
}
inline std::vector<Expr> polyCrs(MemoryContext& run, std::span<const Expr> terms1,
                                 std::span<const Expr> terms2) {
  return matrixVectorTermsProduct(run, terms1, terms2, TermProduct::Cross);
}

}  // namespace ng
