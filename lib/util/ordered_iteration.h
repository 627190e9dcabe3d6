#pragma once
// Hash maps and sets in a fixed order: their own iteration order may differ
// from run to run, so any output whose order shows goes through these. Keys
// are integers (signed order) or text (bytewise, a proper prefix first).

#include <functional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "util/hash_set.h"
#include "util/pair.h"
#include "util/sort.h"

namespace util {

// The keys of a hash map (or the members of a hash set), ascending.
template <class M>
auto OrderedKeys(const M& m) {
  using K = std::decay_t<decltype(*m.begin())>;
  std::vector<K> keys;
  keys.reserve(m.size());
  for (const auto& e : m) keys.push_back(e);
  SortStable(keys, std::less<K>{});
  return keys;
}

template <class K, class V, class H, class E, class A>
auto OrderedKeys(const std::unordered_map<K, V, H, E, A>& m) {
  std::vector<K> keys;
  keys.reserve(m.size());
  for (const auto& [k, v] : m) keys.push_back(k);
  SortStable(keys, std::less<K>{});
  return keys;
}

template <class T, class H>
std::vector<T> OrderedItems(const Set<T, H>& s) {
  return OrderedKeys(s);
}

// The entries of a hash map as {key, value} pairs, ascending by key.
template <class M>
auto OrderedEntries(const M& m) {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  std::vector<Pair<K, V>> entries;
  entries.reserve(m.size());
  for (const auto& [k, v] : m) entries.push_back(Pair<K, V>{k, v});
  SortStable(entries, [](const Pair<K, V>& a, const Pair<K, V>& b) { return a.A < b.A; });
  return entries;
}

template <class M, class K>
struct WithKeys {
  const M& map;
  std::vector<K> keys;
};

// The map itself with its keys descending: every text key comes before each
// of its proper prefixes.
template <class M>
auto WithReversedOrderedKeys(const M& m) {
  auto ascending = OrderedKeys(m);
  using K = typename decltype(ascending)::value_type;
  return WithKeys<M, K>{m, std::vector<K>(ascending.rbegin(), ascending.rend())};
}

}  // namespace util
