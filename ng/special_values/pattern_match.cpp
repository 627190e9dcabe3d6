/*
 * Matches a pattern tree against an expression tree by mutual recursion, filling one shared set of
 * bindings on the way. matchPattern settles symbols and other leaves itself and hands sums,
 * products, matrix sums and inner products to matchPatternL, which may first split the operands by
 * their dependence on the variable. matchPatternL1 then pairs operands and passes each pair back
 * to matchPattern. Because the bindings are shared and not undone, the order of the operands
 * decides which constants are fixed first.
 */
#include "ng/special_values/pattern_match.h"

#include <climits>
#include <vector>

#include "ng/simplify/expand.h"
#include "ng/special_values/pattern_parser.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/structural_order.h"

namespace ng {

namespace {

// The operands of x when it has the kind, else x alone. Copied: matching
// appends to the arena, which may move its cells.
std::vector<Expr> operandsOrSelf(const Memory& m, Expr x, ExprType kind) {
  if (x.Type != kind) return {x};
  const ExprList list = m.Operands(x);
  return std::vector<Expr>(list.begin(), list.end());
}

// The terms of x for a sum pattern: a simplified sum with common factors is
// a product over that one sum (-2 + sqrt 3 is -1 (2 - sqrt 3)), whose terms
// are the distributed ones.
std::vector<Expr> termsOf(MemoryContext& ctx, Expr x) {
  if (x.Type == ExprType::Mul) return distributeL(ctx, x);
  return operandsOrSelf(ctx.Mem(), x, ExprType::Add);
}

// (independent, dependent) of the list, each in list order.
std::pair<std::vector<Expr>, std::vector<Expr>> splitByDependence(MemoryContext& ctx,
                                                                  std::span<const Expr> list,
                                                                  const PatternVariable& variable,
                                                                  std::int32_t code) {
  std::pair<std::vector<Expr>, std::vector<Expr>> parts;
  for (const Expr x : list) {
    (variable.Depends(ctx, x, code) ? parts.second : parts.first).push_back(x);
  }
  return parts;
}

}  // namespace

bool matchPattern(MemoryContext& ctx, Expr pattern, Expr x, const PatternVariable& variable,
                  PatternBindings& bindings) {
  if (pattern.Type == ExprType::Symbol) {
    if (variable.Code != 0 && pattern.Value == kSymPlaceholder) {
      return x.Type == ExprType::Symbol && x.Value == variable.Code;
    }
    if (const int k = patternConstantIndex(pattern); k >= 0) {
      if (variable.Code != 0 && variable.Depends(ctx, x, variable.Code)) return false;
      if (bindings.Bound[k]) return naiveCompare(ctx.Mem(), bindings.Value[k], x) == 0;
      bindings.Value[k] = x;
      bindings.Bound[k] = true;
      return true;
    }
  }
  // One side being a sum is enough, as a lone node counts as a list of one term. Sums are tested
  // before products because a product x that meets a sum pattern has to be distributed into terms
  // first; the product branch would compare its factors instead.
  if (pattern.Type == ExprType::Add || x.Type == ExprType::Add) {
    return matchPatternL(ctx, ExprType::Add, operandsOrSelf(ctx.Mem(), pattern, ExprType::Add),
                         termsOf(ctx, x), variable, bindings);
  }
  if (pattern.Type == ExprType::Mul || x.Type == ExprType::Mul) {
    const Memory& m = ctx.Mem();
    return matchPatternL(ctx, ExprType::Mul, operandsOrSelf(m, pattern, ExprType::Mul),
                         operandsOrSelf(m, x, ExprType::Mul), variable, bindings);
  }
  if (pattern.Type != x.Type) return false;
  if (pattern.IsLeaf()) return naiveCompare(ctx.Mem(), x, pattern) == 0;
  const Memory& m = ctx.Mem();
  const ExprList ps = m.Operands(pattern);
  const ExprList xs = m.Operands(x);
  if (pattern.Type == ExprType::MatAdd || pattern.Type == ExprType::Dot) {
    // Copied out because matchPatternL takes spans, which need storage that stays in place while
    // the recursion appends to the arena.
    const std::vector<Expr> pv(ps.begin(), ps.end()), xv(xs.begin(), xs.end());
    return matchPatternL(ctx, pattern.Type, pv, xv, variable, bindings);
  }
  // The remaining kinds are matched position by position, so the operand counts must agree.
  if (ps.size() != xs.size()) return false;
  // The views read the cells afresh after every append.
  for (std::int32_t i = 0; i < ps.size(); ++i) {
    if (!matchPattern(ctx, ps[i], xs[i], variable, bindings)) return false;
  }
  return true;
}

bool matchPatternL(MemoryContext& ctx, ExprType kind, std::span<const Expr> patterns,
                   std::span<const Expr> xs, const PatternVariable& variable,
                   PatternBindings& bindings) {
  if (variable.Code != 0) {
    const auto [xIndependent, xDependent] = splitByDependence(ctx, xs, variable, variable.Code);
    // The split is made only when x has operands of both sorts; otherwise the whole lists are
    // matched together.
    if (!xIndependent.empty() && !xDependent.empty()) {
      // In the pattern the placeholder stands for the variable, so dependence is asked about its
      // code instead. For a + b x against 3 + 2 y with the variable y, a meets 3 and b x meets 2
      // y; the second pair is split again, giving b = 2.
      const auto [pIndependent, pDependent] =
          splitByDependence(ctx, patterns, variable, kSymPlaceholder);
      // The independent part goes first, so constants it binds are already fixed when the
      // dependent part is matched.
      return matchPatternL1(ctx, kind, pIndependent, xIndependent, variable, bindings) &&
             matchPatternL1(ctx, kind, pDependent, xDependent, variable, bindings);
    }
  }
  return matchPatternL1(ctx, kind, patterns, xs, variable, bindings);
}

bool matchPatternL1(MemoryContext& ctx, ExprType kind, std::span<const Expr> patterns,
                    std::span<const Expr> xs, const PatternVariable& variable,
                    PatternBindings& bindings) {
  // Declared at function level because xs may point into it until the function returns.
  Expr split[2];
  // INT_MIN stays whole, since its negation does not fit in an int.
  if (kind == ExprType::Mul && xs.size() == 1 && xs[0].Type == ExprType::Integer &&
      xs[0].Value < 0 && xs[0].Value != INT_MIN) {
    split[0] = Memory::MinusOne();
    split[1] = Expr::Integer(-xs[0].Value);
    xs = split;
  }
  std::vector<Expr> constants, others;
  for (const Expr p : patterns) (patternConstantIndex(p) >= 0 ? constants : others).push_back(p);
  // At most one bare constant is allowed, because nothing would say how two of them share the
  // leftover operands. Each other pattern uses up one operand, so there must be enough of them,
  // and a surplus needs a constant to take it.
  if (constants.size() > 1 || xs.size() < others.size() ||
      (xs.size() > others.size() && constants.empty())) {
    return false;
  }
  std::vector<bool> used(xs.size(), false);
  for (const Expr p : others) {
    bool found = false;
    for (std::size_t i = 0; i < xs.size() && !found; ++i) {
      if (used[i] || !matchPattern(ctx, p, xs[i], variable, bindings)) continue;
      used[i] = found = true;
    }
    if (!found) return false;
  }
  std::vector<Expr> rest;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (!used[i]) rest.push_back(xs[i]);
  }
  // Without a constant the counts were equal and each pattern has used one operand, so nothing is
  // left over here.
  if (constants.empty()) return rest.empty();
  Expr target;
  if (kind == ExprType::Mul) {
    // The list may be empty when the other patterns used every operand; the constant then meets
    // the empty product, or below the empty sum.
    target = ctx.MulL(rest);
  } else if (kind == ExprType::Add) {
    target = ctx.AddL(rest);
  } else if (rest.size() == 1) {
    // No combined node is built for the other kinds, so the constant takes exactly one leftover
    // operand.
    target = rest[0];
  } else {
    return false;
  }
  // Going back through matchPattern applies the dependence test and the comparison with an earlier
  // binding to the combined target too.
  return matchPattern(ctx, constants[0], target, variable, bindings);
}

}  // namespace ng
