#pragma once
// Exact linear algebra of matrices whose entries are all rational numbers
// (integer literals and quotients of two), in integers of any size: only the
// results must fit the engine's 32-bit integers, never the intermediates of
// an elimination. The explicit-matrix operations take this path for such
// matrices; a result entry that does not fit fails with error 2.

#include <optional>

#include "ng/linalg/expr_grid.h"
#include "ng/run/memory_context.h"

namespace ng {

// Whether every entry is an integer literal or a quotient of two integer
// literals with a non-zero denominator.
bool rationalEntries(const Memory& m, const ExprGrid& a);

// The determinant (fraction-free, Bareiss) of a square matrix of rational
// entries.
Expr rationalDeterminant(MemoryContext& run, const ExprGrid& a);
// The inverse (fraction-free Gauss-Jordan beside the identity), or none when
// the determinant is 0.
std::optional<ExprGrid> rationalInverse(MemoryContext& run, const ExprGrid& a);
// a · b, a's rows as long as b has rows.
ExprGrid rationalMultiply(MemoryContext& run, const ExprGrid& a, const ExprGrid& b);

}  // namespace ng
