#include "ng/simplify/substitution.h"

#include <boost/container/small_vector.hpp>
#include <span>
#include <utility>

#include "ng/simplify/inspect.h"
#include "ng/simplify/simplify.h"
#include "ng/store/symbol_code.h"
#include "util/panic.h"

namespace ng {

namespace {

// The operands of one rebuilt node; most nodes have a few, kept inline.
using operandList = boost::container::small_vector<Expr, 8>;

bool indexedSymbol(Expr x) {
  return x.Type >= ExprType::SymN1 && x.Type <= ExprType::SymN4;
}

// The walk sends a node to the binder checks by its first operand's role:
// every kind with a variable among its operands has one first.
constexpr bool variablesComeFirst() {
  for (int k = 0; k < 256; ++k) {
    const ChildLayout& roles = Layout(static_cast<ExprType>(k));
    for (const ChildType role : roles) {
      if (Var(role) && !Var(roles[0])) return false;
    }
  }
  return true;
}
static_assert(variablesComeFirst());

class substituter {
 public:
  substituter(MemoryContext& ctx, std::int32_t sym, Expr value, int flags)
      : ctx_(ctx), sym_(sym), value_(value), flags_(flags) {}

  bool exact = true;

  // The node after substitution, and whether it changed. An unchanged node
  // is a part of the simplified input, and comes back marked as such: the
  // simplification of the result passes over it.
  std::pair<Expr, bool> step(Expr n) { return n.IsLeaf() ? leaf(n) : node(n); }

 private:
  std::pair<Expr, bool> leaf(Expr n) {
    if (n.Type == ExprType::Symbol) {
      if (n.Value == sym_) return {value_, true};
      if (dependent(ctx_, n, sym_)) exact = false;
    }
    return {n, false};
  }

  std::pair<Expr, bool> node(Expr n) {
    if (indexedSymbol(n)) {
      const auto [name, args] = ctx_->TakeSymN(n);
      if (dependentN(ctx_, name, args.size(), sym_)) return inexact(n);
    }
    const int arity = Arity(n.Type);
    if (arity < 0) return rebuilt(n, true);
    // Every kind that binds or differentiates has its variable first.
    return Var(Layout(n.Type)[0]) ? binder(n) : rebuilt(n, false);
  }

  std::pair<Expr, bool> inexact(Expr n) {
    exact = false;
    return {n, false};
  }

  // Whether an indexed symbol has the key of the symbol.
  bool sameKey(Expr x) {
    const auto [name, args] = ctx_->TakeSymN(x);
    const SymbolKey32 symKey = SymbolToKey(sym_);
    return symKey != 0 && SymbolNameToKey(name, args.size()) == symKey;
  }

  // A node whose operands are all substituted into (an n-ary one is made
  // with NewL, which checks its length). The results wait on the shared
  // stack, above those of the enclosing nodes, so no node needs a buffer of
  // its own.
  std::pair<Expr, bool> rebuilt(Expr n, bool nary) {
    const ExprList operands = ctx_->Operands(n);
    const std::size_t base = pending_.size();
    bool changed = false;
    for (const Expr o : operands) {
      const auto [r, c] = step(o);
      pending_.push_back(r);
      changed = changed || c;
    }
    if (!changed) {
      pending_.resize(base);
      return {n.WithFlags(kFlagSimplified), false};
    }
    const std::span<const Expr> out(pending_.data() + base, operands.size());
    const std::int32_t first = nary ? ctx_->NewL(out) : ctx_->NewAll(out);
    pending_.resize(base);
    return {Expr{n.Type, 0, n.Size, first}, true};
  }

  std::pair<Expr, bool> binder(Expr n) {
    const int arity = Arity(n.Type);
    const ChildLayout& roles = Layout(n.Type);
    const ExprList operands = ctx_->Operands(n);
    bool bound = false;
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
      if (role == ChildType::Body && bound) continue;
      if (Var(role) && !indexedSymbol(out[i])) continue;
      const auto [r, c] = step(out[i]);
      out[i] = r;
      changed = changed || c;
      bodyChanged = bodyChanged || (c && role == ChildType::Body);
    }
    if (!changed) return {n.WithFlags(kFlagSimplified), false};
    ExprType type = n.Type;
    if (type == ExprType::Patom && bodyChanged) {
      if ((flags_ & kSubstAtomToPartial) == 0) return inexact(n);
      type = ExprType::Pdiff;
    }
    return {Expr{type, 0, n.Size, ctx_->NewAll(std::span<const Expr>(out.data(), out.size()))},
            true};
  }

  MemoryContext& ctx_;
  const std::int32_t sym_;
  const Expr value_;
  const int flags_;
  operandList pending_;
};

}  // namespace

Substituted subst(MemoryContext& ctx, Expr x, std::int32_t sym, Expr value, int flags) {
  util::Assert(sym != 0, "invalid argument");
  x = Simplify(ctx, x);
  value = Simplify(ctx, value);
  substituter s(ctx, sym, value, flags);
  const Expr result = s.step(x).first;
  return {result, s.exact};
}

}  // namespace ng
