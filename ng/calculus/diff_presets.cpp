#include "ng/calculus/diff_presets.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_set>

#include "ng/store/matchers.h"
#include "util/panic.h"

namespace ng {

namespace {

// Through which declared dependencies an atom reaches the variable: each
// entry a symbol code with the tree below it; a leaf (null) is the variable
// itself. Ordered by code, the order in which chainSum adds its terms.
struct depTree {
  std::map<std::int32_t, std::unique_ptr<depTree>> entries;
};

struct variableName {
  SymbolName32 Name = 0;  // 0: the variable is no named symbol
  int Subscripts = 0;
};

variableName nameOf(std::int32_t x) {
  if (!IsEncodedSymbol(x)) return {};
  const DecodedSymbol d = SymbolDecode(x);
  return {d.Name, d.Subscripts.Count};
}

class treeBuilder {
 public:
  treeBuilder(const SymbolContext& symbols, std::int32_t x)
      : nodes_(symbols.keyDepNodeMap()), x_(x), xName_(nameOf(x)) {}

  // The tree of a key, or none when no dependency leads to x; not ok when a
  // dependency on a foreign subscripted family makes the rule inapplicable.
  std::pair<std::unique_ptr<depTree>, bool> build(SymbolKey32 key) const {
    const auto node = nodes_.find(key);
    if (node == nodes_.end()) return {nullptr, true};
    auto tree = std::make_unique<depTree>();
    for (const SymbolKey32 dep : node->second.dependsOn) {
      const DecodedSymbol d = SymbolDecode(dep);
      if (d.Subscripts.Count > 0) {
        if (d.Name != xName_.Name || d.Subscripts.Count != xName_.Subscripts)
          return {nullptr, false};
        tree->entries[x_] = nullptr;
        continue;
      }
      const std::int32_t s = SymbolEncode(d.Name, {});
      auto [sub, ok] = build(dep);
      if (!ok) return {nullptr, false};
      if (sub || s == x_) tree->entries[s] = std::move(sub);
    }
    if (tree->entries.empty()) return {nullptr, true};
    return {std::move(tree), true};
  }

 private:
  const std::unordered_map<SymbolKey32, keyDepNode>& nodes_;
  std::int32_t x_;
  variableName xName_;
};

// The chain-rule sum of a tree for the function g: the atom partial of g by
// each entry times the chain sum below it, or, at a leaf, the derivative of g
// (a total one when the leaf is the only entry).
Expr chainSum(MemoryContext& ctx, const depTree& t, Expr g) {
  util::Assert(!t.entries.empty(), "");
  std::vector<Expr> terms;
  terms.reserve(t.entries.size());
  for (const auto& [k, sub] : t.entries) {
    if (sub) {
      const Expr partial = ctx->Patom(k, g);
      terms.push_back(ctx.Mul({partial, chainSum(ctx, *sub, Expr::Symbol(k))}));
    } else if (t.entries.size() == 1) {
      terms.push_back(ctx->Diff2(Expr::Symbol(k), g));
    } else {
      terms.push_back(ctx->Patom(k, g));
    }
  }
  return ctx.AddL(terms);
}

int symNArity(Expr e) {
  return static_cast<int>(e.Type) - static_cast<int>(ExprType::FuncName);
}

}  // namespace

AtomMatch matchAtom(const MemoryContext& ctx, Expr e, std::int32_t x) {
  AtomMatch out;
  const Memory& m = ctx.Mem();
  // The chain is collected from the outside in, then turned round.
  Expr cur = e;
  while (cur.Type == ExprType::Patom) {
    const auto [v, n, f] = m.Take3(cur);
    out.Chain.push_back({v, n});
    cur = f;
  }
  if (cur.Type == ExprType::Symbol) {
    if (cur.Value != x) out.Key = SymbolToKey(cur.Value);
  } else if (IsSymN(cur)) {
    const SymbolName32 name = m.At(cur.Value).Value;
    const int arity = symNArity(cur);
    const variableName xn = nameOf(x);
    if (xn.Name != name || xn.Subscripts != arity) out.Key = SymbolNameToKey(name, arity);
  }
  if (out.Key == 0) {
    out.Chain.clear();
    return out;
  }
  out.Atom = cur;
  std::reverse(out.Chain.begin(), out.Chain.end());
  return out;
}

std::pair<Expr, bool> atomRule(MemoryContext& ctx, Expr e, std::int32_t x) {
  const SymbolKey32 key = matchAtom(ctx, e, x).Key;
  if (key == 0) return {Expr{}, false};
  const auto [tree, ok] = treeBuilder(ctx.symbolContext(), x).build(key);
  // No tree: nothing declared leads to x, so there is no chain to follow.
  if (!ok || !tree) return {Expr{}, false};
  if (tree->entries.size() == 1 && tree->entries.begin()->first == x) return {Expr{}, false};
  return {chainSum(ctx, *tree, e), true};
}

SymbolKey32 getKey(const MemoryContext& ctx, Expr e) {
  if (e.Type == ExprType::Symbol) return SymbolToKey(e.Value);
  util::Assert(IsSymN(e), "");
  return SymbolNameToKey(ctx.Mem().At(e.Value).Value, symNArity(e));
}

bool diffExchangable(const MemoryContext& ctx, Expr a, Expr b, bool flagged) {
  if (flagged) return true;
  const SymbolContext& symbols = ctx.symbolContext();
  const auto reaches = [&](SymbolKey32 from, SymbolKey32 to) {
    bool found = false;
    symbols.keyAllDeps(from, [&](SymbolKey32 k) {
      found = k == to;
      return !found;
    });
    return found;
  };
  const SymbolKey32 ka = getKey(ctx, a), kb = getKey(ctx, b);
  return !reaches(ka, kb) && !reaches(kb, ka);
}

bool hasPartial(const Memory& m, Expr e) {
  std::vector<Expr> work{e};
  // A run of cells is known by its first index and its length.
  std::unordered_set<std::uint64_t> seen;
  while (!work.empty()) {
    const Expr x = work.back();
    work.pop_back();
    if (x.Type == ExprType::Pdiff) return true;
    if (x.IsLeaf()) continue;
    const ExprList operands = m.Operands(x);
    const std::uint64_t run = std::uint64_t{static_cast<std::uint32_t>(x.Value)} << 32 |
                              static_cast<std::uint32_t>(operands.size());
    if (!seen.insert(run).second) continue;
    for (const Expr operand : operands) work.push_back(operand);
  }
  return false;
}

}  // namespace ng
