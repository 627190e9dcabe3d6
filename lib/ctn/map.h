#pragma once
// Map: the persistent ordered map. A value of two references (the root and the
// key order); every update returns a new map and leaves this one unchanged,
// sharing all untouched nodes. Iteration is in ascending key order.

#include <utility>
#include <vector>

#include "ctn/avl.h"
#include "ctn/avl_iterator.h"
#include "ctn/ordering.h"
#include "util/panic.h"

namespace ctn {

template <class K, class V>
struct Entry {
  K Key;
  V Value;
};

template <class K, class V>
Entry<K, V> MakeEntry(K key, V value) {
  return {std::move(key), std::move(value)};
}

// Orders entries by their keys alone.
template <class K, class V, class C>
struct EntryCompare {
  [[no_unique_address]] C key;
  Ordering operator()(const Entry<K, V>& a, const Entry<K, V>& b) const {
    return key(a.Key, b.Key);
  }
};

// C is the key order: a Compare of K. A stateless C costs nothing; a map whose
// order is only known at run time uses Compare<K>. A default-constructed map
// is empty and may be read; it may receive entries only when C needs no state.
template <class K, class V, class C = DefaultCompareT>
class Map {
 public:
  using EntryType = Entry<K, V>;
  using Node = Avl<EntryType>;
  using iterator = AvlIterator<EntryType>;

  Map() = default;
  explicit Map(C cmp) : cmp_{std::move(cmp)} {}

  // The stored value for the key, or null; it lives as long as this map.
  const V* Lookup(const K& k) const {
    const EntryType* e = ctn::Lookup(root_.get(), k, keyProbe());
    return e ? &e->Value : nullptr;
  }
  const V& Get(const K& k) const {
    const V* v = Lookup(k);
    if (!v) util::Panic("map entry not found");
    return *v;
  }
  bool Has(const K& k) const { return Lookup(k) != nullptr; }

  // An equal stored key is replaced too, not only its value.
  Map Inserted(K k, V v) const& {
    return Map(ctn::Inserted(root_, EntryType{std::move(k), std::move(v)}, cmp_).tree, cmp_);
  }
  // The same map for a caller that gives this one up, m = std::move(m).Inserted(k, v):
  // the path that only this map held is updated in place rather than copied.
  Map Inserted(K k, V v) && {
    auto r = ctn::Inserted(std::move(root_), EntryType{std::move(k), std::move(v)}, cmp_);
    return Map(std::move(r.tree), std::move(cmp_));
  }
  // The same root when the key is absent.
  Map Deleted(const K& k) const { return Map(ctn::Deleted(root_, k, keyProbe()).tree, cmp_); }
  Map DeletedAll(const std::vector<K>& keys) const {
    Map m = *this;
    for (const K& k : keys) m = m.Deleted(k);
    return m;
  }

  int Size() const noexcept { return GetSize(root_); }
  bool Empty() const noexcept { return !root_; }
  // The entry of the smallest key, or null.
  const EntryType* Min() const noexcept { return ctn::Min(root_.get()); }

  // Visits the entries in ascending key order until f(key, value) returns
  // false; returns whether every entry was visited.
  template <class F>
  bool ForEach(F&& f) const {
    return Walk(root_.get(), [&f](const EntryType& e) { return f(e.Key, e.Value); });
  }
  iterator begin() const noexcept { return iterator(root_.get()); }
  iterator end() const noexcept { return iterator(); }

  std::vector<K> Keys() const { return collect([](const EntryType& e) { return e.Key; }); }
  std::vector<V> Values() const { return collect([](const EntryType& e) { return e.Value; }); }
  std::vector<EntryType> Entries() const { return collect([](const EntryType& e) { return e; }); }

  const C& KeyCompare() const noexcept { return cmp_.key; }
  const Node* Root() const noexcept { return root_.get(); }

 private:
  Map(AvlPtr<EntryType> root, EntryCompare<K, V, C> cmp)
      : root_(std::move(root)), cmp_(std::move(cmp)) {}

  // Compares a probe key with a stored entry, so that probing copies nothing.
  auto keyProbe() const {
    return [this](const K& k, const EntryType& e) { return cmp_.key(k, e.Key); };
  }

  template <class F>
  auto collect(F f) const {
    std::vector<decltype(f(std::declval<const EntryType&>()))> out;
    out.reserve(Size());
    for (const EntryType& e : *this) out.push_back(f(e));
    return out;
  }

  AvlPtr<EntryType> root_;
  EntryCompare<K, V, C> cmp_;
};

// A map ordered by the key compare c, holding the entries inserted in order (a
// later entry with an equal key replaces an earlier one).
template <class K, class V, class C>
Map<K, V, C> MakeMap(C c, std::initializer_list<Entry<K, V>> entries = {}) {
  Map<K, V, C> m(std::move(c));
  for (const auto& e : entries) m = std::move(m).Inserted(e.Key, e.Value);
  return m;
}

// An empty map of K to W whose keys are ordered exactly as in m.
template <class W, class K, class V, class C>
Map<K, W, C> EmptyMap(const Map<K, V, C>& m) {
  return Map<K, W, C>(m.KeyCompare());
}

// The same keys in the same order, each value f(key, value).
template <class K, class V, class C, class F>
auto TransformValues2(const Map<K, V, C>& m, F f) {
  using W = decltype(f(std::declval<const K&>(), std::declval<const V&>()));
  Map<K, W, C> out = EmptyMap<W>(m);
  m.ForEach([&](const K& k, const V& v) {
    out = std::move(out).Inserted(k, f(k, v));
    return true;
  });
  return out;
}

}  // namespace ctn
