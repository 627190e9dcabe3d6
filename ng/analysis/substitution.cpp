/*
 * Replaces the free occurrences of one symbol in an expression by a value, and reports whether
 * every dependence on that symbol could be followed. The input and the value are simplified first,
 * then a recursive walk sends each node to the leaf, list or fixed-arity case and rebuilds only
 * the nodes above a change. Where the symbol cannot be replaced, the node stays as it was and a
 * flag shared by the whole walk is cleared.
 */
#include "ng/analysis/substitution.h"

#include <boost/container/small_vector.hpp>
#include <span>
#include <utility>

#include "ng/analysis/inspect.h"
#include "ng/simplify/simplify.h"
#include "ng/symbols/symbol_code.h"
#include "util/panic.h"

namespace ng {

namespace {

// The operands of one rebuilt node; most nodes have a few, kept inline.
using operandList = boost::container::small_vector<Expr, 8>;

bool indexedSymbol(Expr x) {
  return x.Type >= ExprType::SymN1 && x.Type <= ExprType::SymN4;
}

class substituter {
 public:
  substituter(MemoryContext& ctx, std::int32_t sym, Expr value, int flags)
      : ctx_(ctx), sym_(sym), symKey_(SymbolToKey(sym)), value_(value), flags_(flags) {}

  // Starts true and is only ever cleared, so one skipped place anywhere makes the whole result
  // inexact. It is final only after the outermost step returns.
  bool exact = true;

  // The node after substitution, and whether it changed. An unchanged node
  // is a part of the simplified input, and comes back marked as such: the
  // simplification of the result passes over it.
  std::pair<Expr, bool> step(Expr n) {
    if (n.Type == ExprType::Symbol) {
      if (n.Value == sym_) return {value_, true};
      // The dependence of another symbol on sym_ has no operand to replace, so the symbol stays.
      if (dependent(ctx_, n, sym_)) exact = false;
      return {n, false};
    }
    if (n.IsLeaf()) return {n, false};
    if (indexedSymbol(n)) {
      const auto [name, args] = ctx_->TakeSymN(n);
      if (dependentN(ctx_, name, args.size(), sym_)) return inexact(n);
    }
    return Arity(n.Type) < 0 ? list(n) : fixed(n);
  }

 private:
  std::pair<Expr, bool> inexact(Expr n) {
    exact = false;
    return {n, false};
  }

  // Whether an indexed symbol has the key of the symbol.
  bool sameKey(Expr x) {
    const auto [name, args] = ctx_->TakeSymN(x);
    // A symbol with key 0 matches no indexed symbol, even one whose own key is 0.
    return symKey_ != 0 && SymbolNameToKey(name, args.size()) == symKey_;
  }

  std::pair<Expr, bool> fixed(Expr n) {
    const int arity = Arity(n.Type);
    const ChildLayout& roles = Layout(n.Type);
    const ExprList operands = ctx_->Operands(n);
    bool bound = false;
    // The variables are checked before any operand is rebuilt, since a binding found here decides
    // whether the body is visited below.
    for (int i = 0; i < arity; ++i) {
      if (!Var(roles[i])) continue;
      const Expr o = operands[i];
      if (o.Type == ExprType::Symbol && o.Value == sym_) {
        if (roles[i] == ChildType::DiffVariable) return inexact(n);
        bound = true;
      } else if (indexedSymbol(o) && sameKey(o)) {
        return inexact(n);
      }
    }
    operandList out(operands.begin(), operands.end());
    bool changed = false, bodyChanged = false;
    for (int i = 0; i < arity; ++i) {
      const ChildType role = roles[i];
      // Only the body belongs to the binding. If k is bound, an end of its range that mentions k
      // means the outer k: with k replaced by 3 that end becomes 3, while the body keeps its k.
      if (role == ChildType::Body && bound) continue;
      // A plain variable stays a symbol; an indexed one is visited because its subscripts may
      // contain sym_.
      if (Var(role) && !indexedSymbol(out[i])) continue;
      const auto [r, c] = step(out[i]);
      out[i] = r;
      changed = changed || c;
      bodyChanged = bodyChanged || (c && role == ChildType::Body);
    }
    if (!changed) return {n.WithFlags(kFlagSimplified), false};
    ExprType type = n.Type;
    if (type == ExprType::Patom && bodyChanged) {
      // Without the flag the original node is returned, and replacements already made in its other
      // operands are dropped with it.
      if ((flags_ & kSubstAtomToPartial) == 0) return inexact(n);
      type = ExprType::Pdiff;
    }
    return {Expr{type, 0, n.Size, ctx_->NewAll(std::span<const Expr>(out.data(), out.size()))},
            true};
  }

  std::pair<Expr, bool> list(Expr n) {
    const ExprList operands = ctx_->Operands(n);
    operandList out;
    out.reserve(operands.size());
    bool changed = false;
    for (const Expr o : operands) {
      const auto [r, c] = step(o);
      out.push_back(r);
      changed = changed || c;
    }
    if (!changed) return {n.WithFlags(kFlagSimplified), false};
    return {Expr{n.Type, 0, n.Size, ctx_->NewL(std::span<const Expr>(out.data(), out.size()))},
            true};
  }

  MemoryContext& ctx_;
  const std::int32_t sym_;
  const SymbolKey32 symKey_;
  const Expr value_;
  const int flags_;
};

}  // namespace

Substituted subst(MemoryContext& ctx, Expr x, std::int32_t sym, Expr value, int flags) {
  util::Assert(sym != 0, "invalid argument");
  // Must come before the walk, which marks unchanged nodes as simplified.
  x = Simplify(ctx, x);
  value = Simplify(ctx, value);
  substituter s(ctx, sym, value, flags);
  const Expr result = s.step(x).first;
  return {result, s.exact};
}

}  // namespace ng
