#pragma once
// The structural matcher of the simplifier's patterns (ng/special_values/pattern_parser.h)
// against simplified expressions of the same canonical shape. Pattern
// constants a to j bind to subexpressions; a bound constant matches only a
// structurally equal expression again. Sums and products match as multisets:
// each non-constant operand of the pattern takes, in order, the first unused
// operand of the expression that it matches, and one bare constant may take
// all that is left (the sum or product of the rest). The matcher is greedy:
// it never tries another assignment, and bindings made by a failed try stay.
//
// A product pattern meets a single negative integer -n as the factors
// [-1, n], so that a constant can take the sign: "a 2" matches -2 with a = -1.

#include <array>
#include <cstdint>
#include <span>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// The bindings of the ten pattern constants during one match.
struct PatternBindings {
  std::array<Expr, 10> Value{};
  std::array<bool, 10> Bound{};
};

// The variable of a match. Without one (Code 0) the placeholder x is an
// ordinary symbol. With one, the placeholder matches exactly the symbol of
// that code, no constant binds to anything that depends on it, and the
// operands of sums and products are matched separately by dependence.
struct PatternVariable {
  std::int32_t Code = 0;
  // Whether an expression depends on the symbol of a code; required when
  // Code is set.
  bool (*Depends)(MemoryContext& ctx, Expr x, std::int32_t code) = nullptr;
};

bool matchPattern(MemoryContext& ctx, Expr pattern, Expr x, const PatternVariable& variable,
                  PatternBindings& bindings);
// The operand lists of a sum, product, matrix sum or inner product, or of a
// single node against such a list.
bool matchPatternL(MemoryContext& ctx, ExprType kind, std::span<const Expr> patterns,
                   std::span<const Expr> xs, const PatternVariable& variable,
                   PatternBindings& bindings);
bool matchPatternL1(MemoryContext& ctx, ExprType kind, std::span<const Expr> patterns,
                    std::span<const Expr> xs, const PatternVariable& variable,
                    PatternBindings& bindings);

}  // namespace ng
