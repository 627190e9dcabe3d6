/*
 * Evaluates an expression by replacing defined symbols and simplifying what results. eval1
 * simplifies and hands over to eval2, which sends derivative, atom partial and del nodes to their
 * own methods and rebuilds other nodes from evaluated operands. Those methods call back into eval1
 * with narrower or full maps. Every map passed down is unchanged or smaller, so a chain of
 * definitions cannot run forever.
 */
#pragma once
// A test stand-in for exact evaluation, until the engine has its own: just
// enough of it to drive the evaluation of derivative nodes, atom partials
// and del operators (ng/diff_eval.h, ng/del_eval.h) as exact evaluation
// does: definitions of symbols, narrowed for each bound variable, plain
// symbols as variables, every other kind evaluated through its operands.

#include <map>
#include <utility>
#include <vector>

#include "ng/del_eval.h"
#include "ng/diff_eval.h"
#include "ng/memory_context.h"
#include "ng/simplify.h"
#include "util/panic.h"

namespace ng::testing {

class EvalStub {
 public:
  using Defs = std::map<std::int32_t, Expr>;

  explicit EvalStub(MemoryContext& ctx) : ctx_(ctx) {}

  Expr eval1(Expr x, const Defs& defs) { return eval2(Simplify(ctx_, x), defs); }

 private:
  // Takes the map by value, so the erasure stays in this branch and sibling operands still see the
  // symbol's definition.
  static Defs without(Defs defs, std::int32_t code) {
    defs.erase(code);
    return defs;
  }
  static std::int32_t code(Expr variable) {
    util::Assert(variable.Type == ExprType::Symbol, "the stand-in resolves plain symbols only");
    return variable.Value;
  }

  Expr eval2(Expr x, const Defs& defs) {
    switch (x.Type) {
      case ExprType::Symbol: {
        const auto it = defs.find(x.Value);
        // The definition is evaluated without its own symbol: a defined as a + 1 gives 1 + a
        // instead of recursing endlessly.
        return it == defs.end() ? x : eval1(it->second, without(defs, x.Value));
      }
      case ExprType::Diff:
      case ExprType::Pdiff:
        return derivative(x, defs);
      case ExprType::Patom:
        return atomPartial(x, defs);
      case ExprType::Vxl:
      case ExprType::VxlDot:
      case ExprType::VxlCrs:
      case ExprType::DotVxl:
      case ExprType::Vxl2Scl:
      case ExprType::Vxl2Vec:
        return del(x, defs);
      default:
        break;
    }
    if (x.IsLeaf()) return x;
    std::vector<Expr> operands = ctx_->Operands(x).ToVector();
    bool changed = false;
    for (Expr& e : operands) {
      const Expr v = eval2(e, defs);
      changed = changed || !(v == e);
      e = v;
    }
    // Returning x itself keeps the handle and builds no new node when nothing was replaced.
    if (!changed) return x;
    return Simplify(ctx_, Expr{x.Type, 0, x.Size, ctx_->NewAll(operands)});
  }

  Expr derivative(Expr x, const Defs& defs) {
    const DiffParts d = ctx_->TakeDiff(x);
    const Expr order = eval1(d.Order, defs);
    const std::int32_t c = code(d.Variable);
    // The function must not see the variable's value: with x defined as 2, x^2 would become 4
    // before differentiation. The order, and the callback that evaluates with defs, use the full
    // map.
    const Expr f = eval1(d.Function, without(defs, c));
    return evalDiffOrders(
        ctx_, d.Partial, c, order, f, [&](Expr e) { return eval1(e, defs); },
        [&] { return Simplify(ctx_, ctx_->Diff(d.Variable, false, order, f)); });
  }

  Expr atomPartial(Expr x, const Defs& defs) {
    const DiffParts outer = ctx_->TakeDiff(x);
    const Expr order = eval1(outer.Order, defs);
    Defs reduced = without(defs, code(outer.Variable));
    std::vector<std::pair<Expr, Expr>> pairs;
    Expr inner = outer.Function;
    while (inner.Type == ExprType::Patom) {
      const DiffParts p = ctx_->TakeDiff(inner);
      // Narrowing accumulates from the outside in, so an inner order sees neither its own variable
      // nor an outer one.
      reduced = without(reduced, code(p.Variable));
      pairs.push_back({p.Variable, eval1(p.Order, reduced)});
      inner = p.Function;
    }
    PatomAtom atom{inner, inner, false};
    if (inner.Type == ExprType::Symbol && reduced.contains(inner.Value)) {
      atom.Value = eval1(inner, reduced);
      atom.Defined = true;
    }
    return evalPatomChain(ctx_, x, atom, pairs, outer.Variable, order,
                          [&](Expr e) { return eval1(e, defs); });
  }

  Expr del(Expr x, const Defs& defs) {
    Defs reduced = defs;
    for (const std::int32_t c : delCoordinates(ctx_, x)) reduced.erase(c);
    const ExprList operands = ctx_->Operands(x);
    // Only DotVxl has this extra operand; it is evaluated with the full map, while the operand
    // acted on loses the coordinates.
    const Expr a = x.Type == ExprType::DotVxl ? eval1(operands[3], defs) : Expr{};
    const Expr f = eval1(operands.back(), reduced);
    const DelExpansion out = expandDel(ctx_, x, a, f);
    return out.Evaluate ? eval1(out.Result, defs) : out.Result;
  }

  MemoryContext& ctx_;
};

}  // namespace ng::testing
