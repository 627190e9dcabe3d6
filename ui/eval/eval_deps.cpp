#include "ui/eval/eval_deps.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "ng/store/symbol_code.h"
#include "util/panic.h"

namespace ui {

namespace {

struct position {
  assignmentError error = assignmentError::None;
  std::vector<int> used;   // earlier positions whose definitions it uses
  std::vector<int> users;  // later positions using its definition
  dirtyLevel level = dirtyLevel::Clean;
};

// An error is recorded only where none is: a double definition wins, and a
// late definition is found before a circular one of the same Element.
void setError(position& p, assignmentError e) {
  if (p.error == assignmentError::None) p.error = e;
}

assignmentError lookupError(const std::unordered_map<ElementP, assignmentError>& errors,
                            const ElementP& e) {
  const auto it = errors.find(e);
  return it == errors.end() ? assignmentError::None : it->second;
}

bool byAddress(const ElementP& a, const ElementP& b) {
  return std::less<const Element*>{}(a.get(), b.get());
}

// Calls f for each Element in exactly one of the two address-ordered lists.
template <class F>
void forEachDifference(const ElementList& a, const ElementList& b, F&& f) {
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (j == b.size() || (i < a.size() && byAddress(a[i], b[j]))) {
      f(a[i++]);
    } else if (i == a.size() || byAddress(b[j], a[i])) {
      f(b[j++]);
    } else {
      ++i;
      ++j;
    }
  }
}

}  // namespace

dependencyResult dependencyStep(const dependencyInput& in, dependencyState& state) {
  const int n = static_cast<int>(in.list.size());
  util::Assert(in.compiled.size() == in.list.size() && in.compiledNow.size() == in.list.size(),
               "invalid argument");
  std::vector<position> pos(n);

  // 1. First definitions, and the definitions of subscripted symbols by
  // their name and subscript count.
  std::unordered_map<std::int32_t, int> firstDefinition;
  std::unordered_map<ng::SymbolKey32, std::vector<int>> keyDefinitions;
  for (int k = 0; k < n; ++k) {
    const std::int32_t v = in.compiled[k]->lhsVar;
    if (v == 0) continue;
    if (!firstDefinition.emplace(v, k).second) {
      setError(pos[k], assignmentError::DoubleDefinition);
      continue;
    }
    const ng::DecodedSymbol decoded = ng::SymbolDecode(v);
    if (decoded.Subscripts.Count > 0)
      keyDefinitions[ng::SymbolNameToKey(decoded.Name, decoded.Subscripts.Count)].push_back(k);
  }

  // 2. Links, symbols before keys, each in ascending order. linkedFrom[d]
  // is the last user linked to d, so a definition reached twice (by its
  // symbol and by its key) is used once.
  std::vector<int> linkedFrom(n, -1);
  const auto link = [&](int k, int d) {
    if (d < k) {
      if (linkedFrom[d] == k) return;
      linkedFrom[d] = k;
      pos[k].used.push_back(d);
      pos[d].users.push_back(k);
    } else if (d == k) {
      setError(pos[d], assignmentError::CircularDefinition);
    } else {
      setError(pos[d], assignmentError::LateDefinition);
    }
  };
  for (int k = 0; k < n; ++k) {
    const ng::DepSet& deps = in.compiled[k]->depSet;
    deps.Symbols.ForEach([&](std::int32_t s) {
      if (const auto d = firstDefinition.find(s); d != firstDefinition.end()) link(k, d->second);
      return true;
    });
    deps.Keys.ForEach([&](ng::SymbolKey32 key) {
      if (const auto d = keyDefinitions.find(key); d != keyDefinitions.end()) {
        for (const int p : d->second) link(k, p);
      }
      return true;
    });
  }

  // 3. The records: the new graph and the new errors.
  dependencyResult out;
  out.info.resize(n);
  std::unordered_map<ElementP, ElementList> graph;
  std::unordered_map<ElementP, assignmentError> errors;
  for (int k = 0; k < n; ++k) {
    std::vector<int>& used = pos[k].used;
    std::sort(used.begin(), used.end());
    out.info[k].depIndex = used;
    out.info[k].assignmentError = pos[k].error;
    if (pos[k].error != assignmentError::None) errors[in.list[k]] = pos[k].error;
    if (!used.empty()) {
      ElementList& defs = graph[in.list[k]];
      for (const int d : used) defs.push_back(in.list[d]);
      std::sort(defs.begin(), defs.end(), byAddress);
    }
  }

  // 4. Dirty levels: an Element is as dirty as the most that concerns it.
  const auto own = [&](const ElementP& e) {
    return in.numericOnly.contains(e) ? dirtyLevel::Numeric : dirtyLevel::All;
  };
  const auto mark = [](position& p, dirtyLevel l) { p.level = std::max(p.level, l); };
  for (int k = 0; k < n; ++k) {
    if (in.compiledNow[k]) mark(pos[k], own(in.list[k]));
  }
  // A changed error, in either direction; Elements gone from the list count
  // but have no position to mark.
  std::vector<ElementP> errorChanged;
  for (const auto& [e, error] : errors) {
    if (lookupError(state.assignmentError, e) != error) errorChanged.push_back(e);
  }
  for (const auto& [e, error] : state.assignmentError) {
    if (lookupError(errors, e) != error) errorChanged.push_back(e);
  }
  if (!errorChanged.empty()) {
    std::unordered_map<const Element*, int> at;
    for (int k = 0; k < n; ++k) at.emplace(in.list[k].get(), k);
    for (const ElementP& e : errorChanged) {
      if (const auto k = at.find(e.get()); k != at.end()) mark(pos[k->second], own(e));
    }
  }
  static const ElementList kNone;
  for (int k = 0; k < n; ++k) {
    if (in.compiledNow[k]) continue;
    const auto now = graph.find(in.list[k]);
    const auto before = state.dependencyGraph.find(in.list[k]);
    forEachDifference(now == graph.end() ? kNone : now->second,
                      before == state.dependencyGraph.end() ? kNone : before->second,
                      [&](const ElementP& d) { mark(pos[k], own(d)); });
  }
  // Users lie after their definitions: one ascending sweep reaches every
  // Element that depends on a dirty one, directly or not.
  for (int k = 0; k < n; ++k) {
    if (pos[k].level == dirtyLevel::Clean) continue;
    for (const int user : pos[k].users) mark(pos[user], pos[k].level);
  }
  for (int k = 0; k < n; ++k) out.info[k].dirty = pos[k].level;

  // 5. The record of this list.
  state.dependencyGraph = std::move(graph);
  state.assignmentError = std::move(errors);

  // 6. Merged symbol orders: those of the definitions used, in ascending
  // position order, then the Element's own.
  out.mergedOrder.resize(n);
  std::vector<ng::LocalOrderRef> orders;
  for (int k = 0; k < n; ++k) {
    orders.clear();
    for (const int d : out.info[k].depIndex) orders.push_back(out.mergedOrder[d]);
    const ng::LocalOrderRef pair[] = {ng::MergeLocalOrder(orders), in.compiled[k]->localOrder};
    out.mergedOrder[k] = ng::MergeLocalOrder(pair);
  }
  return out;
}

}  // namespace ui
