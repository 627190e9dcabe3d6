#pragma once
// Hash containers turned into ordered ones, so that anything whose order is
// visible comes out the same from run to run.

#include <unordered_map>
#include <unordered_set>

#include "ctn/map.h"
#include "ctn/set.h"

namespace ctn {

template <class K, class V, class... Rest>
Map<K, V> IntoOrdered(const std::unordered_map<K, V, Rest...>& h) {
  Map<K, V> m(DefaultCompare);
  for (const auto& [k, v] : h) m = std::move(m).Inserted(k, v);
  return m;
}

template <class K, class... Rest>
Set<K> IntoOrderedS(const std::unordered_set<K, Rest...>& h) {
  Set<K> s(DefaultCompare);
  for (const K& k : h) s = std::move(s).Inserted(k);
  return s;
}

}  // namespace ctn
