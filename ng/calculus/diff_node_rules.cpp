// The rule pass of unevaluated derivative nodes (derivatives, partial
// derivatives and atom partials): order 0 gives the function, a negative
// order fails, and a stack of nested derivatives of one kind is brought into
// canonical order, the variables ascending from the outside in with equal
// variables merged into one derivative of the summed order, as far as the
// differentiations may be swapped.

#include <vector>

#include "ng/calculus/diff_presets.h"
#include "ng/simplify/inspect.h"
#include "ng/simplify/simplify.h"
#include "ng/simplify/simplify_rules.h"

namespace ng {

namespace {

struct chainLink {
  Expr Variable;
  Expr Order;
  // The function that this derivative wraps.
  Expr Function;
};

Expr diffNodeRule(MemoryContext& ctx, Expr e) {
  const DiffAParts d = ctx->TakeDiffA(e);
  if (IsZero(d.Order)) return d.Function;
  if (inferSign(ctx, d.Order) < 0) ctx.Error1(ErrorType::NegativeDiffOrder, e);

  // The derivatives of e's kind nested directly inside it, outermost first.
  std::vector<chainLink> chain;
  for (Expr f = d.Function; f.Type == e.Type;) {
    const DiffAParts inner = ctx->TakeDiffA(f);
    chain.push_back({inner.Variable, inner.Order, inner.Function});
    f = inner.Function;
  }
  if (chain.empty()) return e;

  // The new stack: `outer` (outermost first) over `function`.
  std::vector<std::pair<Expr, Expr>> outer;
  Expr function;
  const int n = static_cast<int>(chain.size());
  for (int i = 0;; ++i) {
    const chainLink& link = chain[i];
    const int c = ctx.Compare(d.Variable, link.Variable);
    if (c == 0) {
      outer.push_back({d.Variable, ctx.Add({d.Order, link.Order})});
      function = link.Function;
      break;
    }
    if (!diffExchangable(ctx, d.Variable, link.Variable, d.Partial) || (i == 0 && c < 0)) return e;
    if (c < 0) {
      outer.push_back({d.Variable, d.Order});
      function = chain[i - 1].Function;
      break;
    }
    outer.push_back({link.Variable, link.Order});
    if (i == n - 1) {
      outer.push_back({d.Variable, d.Order});
      function = link.Function;
      break;
    }
  }
  for (auto it = outer.rbegin(); it != outer.rend(); ++it) {
    function = ctx->DiffA(it->first, d.Partial, d.Atom, it->second, function);
  }
  return Simplify(ctx, function);
}

}  // namespace

void AddDiffNodeRules(SimplifyRules& rules) {
  rules.Set(ExprType::Diff, diffNodeRule);
  rules.Set(ExprType::Pdiff, diffNodeRule);
  rules.Set(ExprType::Patom, diffNodeRule);
}

}  // namespace ng
