#pragma once
// Helpers over hash maps and hash sets that change what the caller passes.
// The caller owns the changed container; none of them locks.

#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace util {

// A new map with the same entries, sized for them.
template <class K, class V, class H, class E, class A>
std::unordered_map<K, V, H, E, A> CopyH(const std::unordered_map<K, V, H, E, A>& m) {
  std::unordered_map<K, V, H, E, A> copy;
  copy.reserve(m.size());
  copy.insert(m.begin(), m.end());
  return copy;
}

// The value under key; when there is none, make() is called once and its
// result stored and returned.
template <class M, class K, class F>
auto& GetOrInsert(M& m, const K& key, F&& make) {
  auto it = m.find(key);
  if (it == m.end()) it = m.emplace(key, make()).first;
  return it->second;
}

template <class K, class H, class E, class A>
std::unordered_set<K, H, E, A>& Insert(std::unordered_set<K, H, E, A>& set, K key) {
  set.insert(std::move(key));
  return set;
}

// Stores value under key, replacing any value there.
template <class K, class V, class H, class E, class A>
std::unordered_map<K, V, H, E, A>& Insert2(std::unordered_map<K, V, H, E, A>& m, K key, V value) {
  m.insert_or_assign(std::move(key), std::move(value));
  return m;
}

}  // namespace util
