#include "ng/analysis/dependencies.h"

#include <array>
#include <unordered_map>

namespace ng {

namespace {

// The smaller set's missing items inserted into the larger one, so that a
// set adding nothing (the sets of one expression mostly repeat each other)
// gives the larger tree itself.
template <class T>
ctn::Set<T> unite(const ctn::Set<T>& a, const ctn::Set<T>& b) {
  if (b.Empty() || a.Root() == b.Root()) return a;
  if (a.Empty()) return b;
  const bool aLarger = a.Size() >= b.Size();
  const ctn::Set<T>& large = aLarger ? a : b;
  const ctn::Set<T>& small = aLarger ? b : a;
  ctn::Set<T> out = large;
  for (const T& item : small) {
    if (!out.Has(item)) out = out.Inserted(item);
  }
  return out;
}

class collector {
 public:
  collector(const Memory& m, const SymbolContext& symbols, Cache<DepSet>* cache)
      : m_(m), symbols_(symbols), cache_(cache) {}

  DepSet collect(Expr x) {
    if (x.IsLeaf()) return leaf(x);
    if (cache_ != nullptr) {
      if (const DepSet* hit = cache_->Read(x)) return *hit;
    }
    DepSet out = compound(x);
    if (x.Type >= ExprType::SymN1 && x.Type <= ExprType::SymN4) {
      const auto [name, args] = m_.TakeSymN(x);
      const SymbolKey32 key = SymbolNameToKey(name, args.size());
      out.Keys = out.Keys.Inserted(key);
      addPresets(key, out);
    }
    if (cache_ != nullptr) cache_->Write(x, out);
    return out;
  }

 private:
  // A symbol's set is made once per call, however often the symbol occurs.
  DepSet leaf(Expr x) {
    if (x.Type != ExprType::Symbol) return DepSet{};
    const auto [it, fresh] = symbolSets_.try_emplace(x.Value);
    if (!fresh) return it->second;
    DepSet& out = it->second;
    out.Symbols = out.Symbols.Inserted(x.Value);
    if (x.Value != 0) {
      const SymbolKey32 key = SymbolToKey(x.Value);
      if (key != 0) addPresets(key, out);
    }
    return out;
  }

  DepSet compound(Expr x) {
    DepSet out;
    const int arity = Arity(x.Type);
    const ExprList operands = m_.Operands(x);
    if (arity < 0) {
      for (const Expr o : operands) out = Merged(out, collect(o));
      return out;
    }
    const ChildLayout& roles = Layout(x.Type);
    // Binding kinds bind at most their first operand.
    std::array<std::int32_t, 1> bound{};
    int boundCount = 0;
    for (int i = 0; i < arity; ++i) {
      if (roles[i] == ChildType::BoundVariable && operands[i].Type == ExprType::Symbol) {
        bound[boundCount++] = operands[i].Value;
      }
    }
    for (int i = 0; i < arity; ++i) {
      if (roles[i] == ChildType::BoundVariable) continue;
      DepSet part = collect(operands[i]);
      if (roles[i] == ChildType::Body) {
        for (int b = 0; b < boundCount; ++b) part.Symbols = part.Symbols.Deleted(bound[b]);
      }
      out = Merged(out, part);
    }
    return out;
  }

  // Everything the key reaches through the presets: plain names as symbols
  // (a key of arity 0 is the plain symbol's code), the others as keys.
  void addPresets(SymbolKey32 key, DepSet& out) {
    if (!symbols_.keyDepNodeMap().contains(key)) return;
    symbols_.keyAllDeps(key, [&](SymbolKey32 d) {
      if (subscriptCode(d) == 0) {
        if (!out.Symbols.Has(d)) out.Symbols = out.Symbols.Inserted(d);
      } else if (!out.Keys.Has(d)) {
        out.Keys = out.Keys.Inserted(d);
      }
      return true;
    });
  }

  const Memory& m_;
  const SymbolContext& symbols_;
  Cache<DepSet>* cache_;
  std::unordered_map<std::int32_t, DepSet> symbolSets_;
};

// The walk of occursFree: free tells whether a free sym counts (not in the
// body of a node that binds it, where only keys do).
class occurrence {
 public:
  occurrence(const Memory& m, std::int32_t sym, int budget) : m_(m), sym_(sym), budget_(budget) {}

  bool in(Expr x, bool free) {
    if (x.IsLeaf()) return free && x.Type == ExprType::Symbol && x.Value == sym_;
    // Past the budget the walk only unwinds.
    if (--budget_ < 0) return false;
    if (x.Type >= ExprType::SymN1 && x.Type <= ExprType::SymN4) {
      const auto [name, args] = m_.TakeSymN(x);
      const SymbolKey32 k = key();
      if (k != 0 && SymbolNameToKey(name, args.size()) == k) return true;
    }
    const int arity = Arity(x.Type);
    const ExprList operands = m_.Operands(x);
    if (arity < 0) {
      for (const Expr o : operands) {
        if (in(o, free)) return true;
      }
      return false;
    }
    const ChildLayout& roles = Layout(x.Type);
    bool binds = false;
    for (int i = 0; i < arity; ++i) {
      binds = binds || (roles[i] == ChildType::BoundVariable &&
                        operands[i].Type == ExprType::Symbol && operands[i].Value == sym_);
    }
    for (int i = 0; i < arity; ++i) {
      if (roles[i] == ChildType::BoundVariable) continue;
      if (in(operands[i], free && !(binds && roles[i] == ChildType::Body))) return true;
    }
    return false;
  }

  bool exhausted() const { return budget_ < 0; }

 private:
  // Decoded when a function atom is met, which most walks never do.
  SymbolKey32 key() {
    if (!key_) key_ = SymbolToKey(sym_);
    return *key_;
  }

  const Memory& m_;
  const std::int32_t sym_;
  std::optional<SymbolKey32> key_;
  int budget_;
};

}  // namespace

std::optional<bool> occursFree(const Memory& m, Expr x, std::int32_t sym, int budget) {
  occurrence walk(m, sym, budget);
  if (walk.in(x, true)) return true;
  if (walk.exhausted()) return std::nullopt;
  return false;
}

DepSet Merged(const DepSet& a, const DepSet& b) {
  return DepSet{unite(a.Symbols, b.Symbols), unite(a.Keys, b.Keys)};
}

DepSet collectDeps(Expr x, const Memory& m, const SymbolContext& symbols, Cache<DepSet>* cache) {
  return collector(m, symbols, cache).collect(x);
}

}  // namespace ng
