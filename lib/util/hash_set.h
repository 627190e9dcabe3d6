#pragma once
// A hash set (not the ordered ctn::Set): membership, insertion, and the
// combined test-and-insert that marks nodes visited in graph walks. Its own
// iteration order is unspecified; take OrderedItems where order shows.

#include <cstddef>
#include <functional>
#include <unordered_set>
#include <vector>

namespace util {

template <class T, class Hash = std::hash<T>>
class Set {
 public:
  bool Has(const T& x) const { return items_.contains(x); }
  void Insert(const T& x) { items_.insert(x); }
  // True when x was a member already; otherwise adds it and returns false.
  bool ContainsOtherwiseInsert(const T& x) { return !items_.insert(x).second; }

  std::size_t Size() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::unordered_set<T, Hash> items_;
};

template <class T>
Set<T> ListToSet(const std::vector<T>& list) {
  Set<T> s;
  for (const auto& e : list) s.Insert(e);
  return s;
}

}  // namespace util
