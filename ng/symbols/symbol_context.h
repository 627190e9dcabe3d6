#pragma once
// The symbol table of one evaluator and the scopes through which the
// compiler registers names, quantity symbols and temporaries for one compiled
// element. A name lives from the New that created it until the Delete of the
// last scope that used it; creating a name also creates every name that its
// presets reach, and using a name uses them too. A context and its scopes
// belong to one evaluator and are used by one thread at a time.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ng/analysis/range.h"
#include "ng/store/alloc32.h"
#include "ng/symbols/symbol_code.h"
#include "ng/symbols/symbol_config.h"
#include "ng/symbols/symbol_order.h"
#include "ng/units/dimension.h"
#include "ng/units/unit.h"

namespace ng {

class Scope;

// Hashing of text keys that accepts string views without copying them.
struct textHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    return std::hash<std::string_view>{}(s);
  }
};
using NameIds = std::unordered_map<std::string, SymbolName32, textHash, std::equal_to<>>;

// One preset key that takes part in a loaded dependency preset: "key depends
// on d" is d in key's dependsOn and key in d's dependedBy. The edge sets are
// ordered so that walks over them repeat from run to run.
struct keyDepNode {
  SymbolKey32 key = 0;
  std::set<SymbolKey32> dependsOn;
  std::set<SymbolKey32> dependedBy;
};

// The range presets of the names that exist, by preset key, and the default
// ranges: read by range inference. A copy may also give single symbols their
// own ranges, ahead of their keys' (the symbol table leaves that empty).
struct RangeInfo {
  std::unordered_map<SymbolKey32, Range> keyRange;
  Range defaultRange;
  Range defaultMatrixRange;
  std::unordered_map<std::int32_t, Range> symbolRange;
  // The ranges of the quantity symbols whose value is negative or complex;
  // every other quantity symbol is positive.
  std::unordered_map<std::int32_t, Range> quantityRange;
};

// The dimension presets of the names that exist, by preset key, and the
// values of the quantity symbols: read by dimension inference and numeric
// evaluation.
struct NumericContext {
  std::unordered_map<SymbolKey32, Dimension> keyDimension;
  std::unordered_map<std::int32_t, Quantity> quantitySymbolValue;
};

class SymbolContext {
 public:
  static constexpr std::uint32_t kNameIdBound = 0x7fff;
  static constexpr std::uint32_t kQuantityIdBound = 0x1fffffff;
  static constexpr std::uint32_t kTempIdBound = 0x1fffffff;

  // A context over a sanitized copy of the configuration: dependency lists of
  // keys on cycles are dropped, and keys with more than four subscript places
  // (which no symbol can have) are left out.
  explicit SymbolContext(const SymbolConfig& config);
  // Scopes still alive are detached: their Delete does nothing afterwards.
  ~SymbolContext();
  SymbolContext(const SymbolContext&) = delete;
  SymbolContext& operator=(const SymbolContext&) = delete;

  const SymbolConfig& config() const { return config_; }
  const NameIds& valMap() const { return valMap_; }
  const NameTexts& strMap() const { return strMap_; }
  const NameKeys& nameKeys() const { return nameKeys_; }
  const std::unordered_map<SymbolName32, std::unordered_set<const Scope*>>& scpMap() const {
    return scpMap_;
  }
  const ng::RangeInfo& rangeInfo() const { return rangeInfo_; }
  const ng::NumericContext& numericContext() const { return numericContext_; }
  const std::unordered_map<SymbolKey32, keyDepNode>& keyDepNodeMap() const {
    return keyDepNodeMap_;
  }
  const alloc32& allocId() const { return allocId_; }

  // The id of a registered name, without marking it used; 0 when unknown.
  SymbolName32 Find(std::string_view text) const;

  // The keys of the key's dependsOn (none when the key has no node).
  std::vector<SymbolKey32> keyDirectDeps(SymbolKey32 key) const;
  // Every key reachable through dependsOn edges, each once, breadth first;
  // the start key itself only when a cycle leads back to it. visit returns
  // false to stop the walk.
  template <class Visit>
  void keyAllDeps(SymbolKey32 key, Visit&& visit) const;

 private:
  friend class Scope;

  bool isMatrixName(std::string_view text) const;
  void loadPresets(const std::string& text, SymbolName32 id);
  keyDepNode& depNode(SymbolKey32 key);
  void markUsed(const Scope* scope, SymbolName32 name);
  void freeName(SymbolName32 name);

  SymbolConfig config_;
  alloc32 allocId_{kNameIdBound};
  alloc32 allocQty_{kQuantityIdBound};
  alloc32 allocTemp_{kTempIdBound};
  NameIds valMap_;
  NameTexts strMap_;
  NameKeys nameKeys_;
  std::unordered_map<SymbolName32, std::unordered_set<const Scope*>> scpMap_;
  ng::RangeInfo rangeInfo_;
  ng::NumericContext numericContext_;
  std::unordered_map<SymbolKey32, keyDepNode> keyDepNodeMap_;
  std::unordered_set<Scope*> scopes_;
};

std::unique_ptr<SymbolContext> CreateSymbolContext(const SymbolConfig& config);

class Scope {
 public:
  explicit Scope(SymbolContext& context);
  // Deletes the scope if that has not been done.
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  // Registers a name not yet known, with every name its presets reach, and
  // marks it used by this scope; 0 (and nothing changed) when the name ids
  // run out. "invalid operation" for a registered name.
  SymbolName32 New(std::string_view text);
  // The id of a registered name, which (with the names its presets reach)
  // becomes used by this scope; (0, false) when unknown.
  std::pair<SymbolName32, bool> Lookup(std::string_view text);
  // A new quantity symbol (0x20000000 | id) holding the value.
  std::int32_t AddQty(const Quantity& q);
  // A new temporary symbol code.
  std::int32_t AddTemp();
  // Frees the scope's quantity symbols and temporaries, withdraws it from its names, frees the
  // names no scope uses any longer, and clears the scope. A second call does
  // nothing.
  void Delete();

  // The context, or null once deleted.
  SymbolContext* context() const { return context_; }
  const std::vector<std::int32_t>& qtyList() const { return qtyList_; }
  const std::vector<std::int32_t>& tmpList() const { return tmpList_; }
  bool HasQty() const { return !qtyList_.empty(); }
  // The value of a quantity symbol of the context; "invalid argument" for
  // another code.
  const Quantity& GetQty(std::int32_t code) const;
  // The text of a registered name; "invalid argument" for an unknown id.
  const std::string& NameString(SymbolName32 name) const;
  const ng::RangeInfo& RangeInfo() const { return ctx().rangeInfo(); }
  const ng::NumericContext& NumericContext() const { return ctx().numericContext(); }
  const ng::SymbolConfig& SymbolConfig() const { return ctx().config(); }

 private:
  friend class SymbolContext;
  SymbolContext& ctx() const {
    util::Assert(context_ != nullptr, "invalid usage");
    return *context_;
  }

  SymbolContext* context_;
  std::vector<std::int32_t> qtyList_;
  std::vector<std::int32_t> tmpList_;
};

std::unique_ptr<Scope> CreateScope(SymbolContext& context);

template <class Visit>
void SymbolContext::keyAllDeps(SymbolKey32 key, Visit&& visit) const {
  std::unordered_set<SymbolKey32> seen;
  std::vector<SymbolKey32> queue{key};
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const auto node = keyDepNodeMap_.find(queue[head]);
    if (node == keyDepNodeMap_.end()) continue;
    for (const SymbolKey32 d : node->second.dependsOn) {
      if (!seen.insert(d).second) continue;
      if (!visit(d)) return;
      queue.push_back(d);
    }
  }
}

}  // namespace ng
