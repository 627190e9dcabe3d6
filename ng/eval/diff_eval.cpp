#include "ng/eval/diff_eval.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "ng/calculus/diff.h"
#include "ng/calculus/diff_presets.h"
#include "ng/eval/bound_variable.h"
#include "ng/simplify/simplify.h"
#include "ng/store/matchers.h"
#include "ng/store/symbol_code.h"
#include "util/panic.h"

namespace ng {

namespace {

// The orders of a derivative by the resolved symbol c of the evaluated
// function f, one at a time, each step evaluated under the definitions at
// the node (c's own included).
Expr diffOrders(MemoryContext& ctx, bool partial, std::int32_t c, std::int32_t order, Expr f,
                const Definitions& defs) {
  const Expr variable = Expr::Symbol(c);
  std::int32_t k = order;
  Expr g = f;
  while (k > 0) {
    const auto [d, ok] = diff2(ctx, g, c, partial);
    if (!ok) break;
    g = eval1(ctx, d, defs);
    if (IsZero(g)) return g;
    --k;
  }
  if (k != 0) {
    if (partial) ctx.Error2(ErrorType::PartialNotConcrete, variable, f);
    return Simplify(ctx, ctx->Diff(variable, false, Expr::Integer(k), g));
  }
  if (partial && hasPartial(ctx.Mem(), g)) ctx.Error2(ErrorType::PartialNotConcrete, variable, f);
  return g;
}

// A variable of an atom partial resolved against the map, which loses what
// the variable stands for: the code of a symbol or of an indexed symbol
// whose subscripts are digits, else every definition of the indexed name.
Expr resolvePatomVariable(MemoryContext& ctx, Expr v, Definitions& defs) {
  if (v.Type == ExprType::Symbol) {
    defs = defs.Deleted(v.Value);
    return v;
  }
  util::Assert(IsSymN(v), "");
  const IndexedSymbolValue r = evalSymN(ctx, v, defs);
  if (r.Resolved) {
    defs = defs.Deleted(r.Code);
    return Expr::Symbol(r.Code);
  }
  const auto [name, subscripts] = ctx->TakeSymN(r.Rebuilt);
  const SymbolKey32 key = SymbolNameToKey(name, static_cast<int>(subscripts.size()));
  std::vector<std::int32_t> owned;
  defs.ForEach([&](std::int32_t code, const Expr&) {
    if (SymbolToKey(code) == key) owned.push_back(code);
    return true;
  });
  for (const std::int32_t code : owned) defs = defs.Deleted(code);
  return r.Rebuilt;
}

struct patomAtom {
  Expr Atom;   // the symbol or the unresolved indexed symbol
  Expr Value;  // its evaluated definition, or the atom itself
  bool Defined = false;
};

patomAtom resolveAtom(MemoryContext& ctx, Expr atom, const Definitions& defs) {
  if (IsSymN(atom)) {
    const IndexedSymbolValue r = evalSymN(ctx, atom, defs);
    if (!r.Resolved) return {r.Rebuilt, r.Rebuilt, false};
    atom = Expr::Symbol(r.Code);
  }
  util::Assert(atom.Type == ExprType::Symbol, "invalid p-atom");
  if (!defs.Has(atom.Value)) return {atom, atom, false};
  return {atom, eval1(ctx, atom, defs), true};
}

}  // namespace

Expr evalDerivative(MemoryContext& ctx, Expr x, const Definitions& defs) {
  const DiffParts d = ctx->TakeDiff(x);
  const Expr order = eval1(ctx, d.Order, defs);
  const ConstantBodyRule constant = [](Expr) { return Expr::Integer(0); };
  // The rule reaches its state through one reference, which std::function
  // keeps without a heap allocation.
  const struct {
    MemoryContext& ctx;
    const DiffParts& d;
    Expr order;
  } node{ctx, d, order};
  const RebuildRule rebuild = [&node](Expr variable, Expr body) {
    if (node.d.Partial) node.ctx.Error2(ErrorType::PartialNotConcrete, variable, body);
    return node.ctx->Diff(variable, false, node.order, body);
  };
  Expr body = d.Function;
  const BoundVariable v = resolveBoundVariable(ctx, d.Variable, body, defs, constant, rebuild);
  if (!v.Resolved) return v.Result;
  const Expr f = eval1(ctx, d.Function, defs.Deleted(v.Code));
  if (order.Type != ExprType::Integer) {
    if (d.Partial) ctx.Error2(ErrorType::PartialNotConcrete, Expr::Symbol(v.Code), f);
    return boundFallback(ctx, v.Code, f, constant, rebuild);
  }
  return diffOrders(ctx, d.Partial, v.Code, order.Value, f, defs);
}

Expr evalAtomPartial(MemoryContext& ctx, Expr x, const Definitions& defs) {
  const DiffParts outer = ctx->TakeDiff(x);
  const Expr order = eval1(ctx, outer.Order, defs);
  Definitions reduced = defs;
  const Expr variable = resolvePatomVariable(ctx, outer.Variable, reduced);
  // The (variable, order) pairs of the inner atom partials, outside in.
  std::vector<std::pair<Expr, Expr>> pairs;
  Expr inner = outer.Function;
  while (inner.Type == ExprType::Patom) {
    const DiffParts p = ctx->TakeDiff(inner);
    const Expr v = resolvePatomVariable(ctx, p.Variable, reduced);
    pairs.push_back({v, eval1(ctx, p.Order, reduced)});
    inner = p.Function;
  }
  const patomAtom atom = resolveAtom(ctx, inner, reduced);

  const auto& nodes = ctx.symbolContext().keyDepNodeMap();
  const auto found = nodes.find(getKey(ctx, atom.Atom));
  if (found == nodes.end() || found->second.dependsOn.empty()) {
    ctx.Error1(ErrorType::PartialWithoutDependencies, x);
  }
  const auto& deps = found->second.dependsOn;
  const auto dependsOn = [&](Expr v) { return deps.contains(getKey(ctx, v)); };

  Expr f = atom.Value;
  for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
    const auto [v, n] = *it;
    if (!dependsOn(v)) return Expr::Integer(0);
    f = atom.Defined ? ctx->Diff(v, true, n, f) : ctx->DiffA(v, true, true, n, f);
  }
  if (!dependsOn(variable)) return Expr::Integer(0);
  if (atom.Defined) return eval1(ctx, ctx->Diff(variable, true, order, f), defs);
  return Simplify(ctx, ctx->DiffA(variable, true, true, order, f));
}

}  // namespace ng
