/*
 * Turns the variable operand of a binding node into a symbol code, or builds the node's final
 * value when that cannot be done. A resolved variable returns at once with the body untouched,
 * since the caller must evaluate it without that symbol's definition. An unresolved one runs
 * through the same split-and-rebuild step that boundFallback uses for nodes their kind could not
 * finish.
 */
#include "ng/eval/bound_variable.h"

#include "ng/simplify/inspect.h"
#include "ng/simplify/simplify.h"
#include "ng/store/symbol_code.h"
#include "util/panic.h"

namespace ng {

namespace {

// The node over (variable, body) for the split of the body into factors
// independent of the variable and factors depending on it.
Expr combine(MemoryContext& ctx, Expr variable, Expr body, const FactorSplit& split,
             const ConstantBodyRule& constant, const RebuildRule& rebuild) {
  // Must come before the rebuild: with nothing dependent left, the rule's value replaces the node.
  // wholeBody puts the body among the dependent factors, so under Keep this branch is not taken.
  if (constant && split.Dependent.empty()) return Simplify(ctx, constant(body));
  if (!split.Independent.empty()) {
    // For a derivative of 3·x² by x, 3 is independent and x² dependent, giving 3 times the
    // derivative of x².
    const Expr inner = rebuild(variable, ctx.MulL(split.Dependent));
    return Simplify(ctx, ctx.Mul2R(split.Independent, inner));
  }
  return Simplify(ctx, rebuild(variable, body));
}

// The split that leaves the body whole, for kinds not linear in it.
FactorSplit wholeBody(Expr body) {
  return FactorSplit{{}, {body}};
}

// Some definition belongs to the name with that many subscripts.
bool definesName(const Definitions& defs, SymbolName32 name, int arity) {
  // The key joins name and subscript count, so a definition of x_1 matches x_i but not an x with
  // two subscripts.
  const SymbolKey32 key = SymbolNameToKey(name, arity);
  bool found = false;
  defs.ForEach([&](std::int32_t code, const Expr&) {
    found = SymbolToKey(code) == key;
    return !found;
  });
  return found;
}

}  // namespace

BoundVariable resolveBoundVariable(MemoryContext& ctx, Expr variable, Expr& body,
                                   const Definitions& defs, const ConstantBodyRule& constant,
                                   const RebuildRule& rebuild, IndependentFactors factors) {
  if (variable.Type == ExprType::Symbol) return {true, variable.Value, Expr{}};
  util::Assert(variable.Type >= ExprType::SymN1 && variable.Type <= ExprType::SymN4, "");
  const IndexedSymbolValue v = evalSymN(ctx, variable, defs);
  if (v.Resolved) return {true, v.Code, Expr{}};
  const auto [name, subscripts] = ctx->TakeSymN(v.Rebuilt);
  const int arity = subscripts.size();
  if (definesName(defs, name, arity)) {
    // A defined x_2 might be the very element x_i stands for, so evaluating the body could replace
    // the bound variable by its value.
    return {false, 0, Simplify(ctx, rebuild(v.Rebuilt, body))};
  }
  body = eval1(ctx, body, defs);
  if (factors == IndependentFactors::Keep) {
    return {false, 0, combine(ctx, v.Rebuilt, body, wholeBody(body), constant, rebuild)};
  }
  const FactorSplit split = extractCertainlyIndependent(ctx, body, name, arity);
  return {false, 0, combine(ctx, v.Rebuilt, body, split, constant, rebuild)};
}

Expr boundFallback(MemoryContext& ctx, std::int32_t code, Expr body,
                   const ConstantBodyRule& constant, const RebuildRule& rebuild,
                   IndependentFactors factors) {
  // The body is split as given and not evaluated here, so callers pass it already evaluated.
  const FactorSplit split =
      factors == IndependentFactors::Keep ? wholeBody(body) : extractIndependent(ctx, body, code);
  return combine(ctx, Expr::Symbol(code), body, split, constant, rebuild);
}

}  // namespace ng
