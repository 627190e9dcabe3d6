#pragma once
// The rule pass of a product (registered by AddProductRules) in its two
// ways: the general steps, which any product may take, and a short way for
// the most common products, whose factors are integers, symbols to integer
// powers and factors whose base occurs once: their result is the coefficient
// times the powers of the bases, and the general steps' lists, bases and
// vectors are not needed to find it. The rule tries the short way first.

#include <optional>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// Whether a factor of this kind stands as a base of its own, which the
// general steps keep as it is: not an integer, symbol, power, product,
// quotient, sum, conjugate or complex exponential.
constexpr bool opaqueFactor(ExprType t) {
  switch (t) {
    case ExprType::Integer:
    case ExprType::Symbol:
    case ExprType::Pow:
    case ExprType::Mul:
    case ExprType::Div:
    case ExprType::Add:
    case ExprType::Conj:
    case ExprType::Cexp:
      return false;
    default:
      return true;
  }
}

// The rule's result for a product of integers, symbols other than i to
// integer powers of 2 or more, and factors whose base occurs in no other
// factor: a symbol other than i, a sum that cannot be a cos + i sin form, or
// a kind the general steps never read into (no power, product, quotient,
// sum, conjugate or complex exponential), alone or to an exponent that is
// not negative; none for any other product, and when the coefficient or an
// exponent leaves 32 bits (the general steps report that). Where shortcuts
// are audited, the rule checks it against the general steps. With sorted,
// x's operands are in the run's order (as the rule is given them), and a
// product whose factors each stand for themselves is laid out without
// sorting them again.
std::optional<Expr> plainProduct(MemoryContext& ctx, Expr x, bool sorted = false);

// The general steps of the rule.
Expr generalProduct(MemoryContext& ctx, Expr x);

}  // namespace ng
