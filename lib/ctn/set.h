#pragma once
// Set: the persistent ordered set, the Map's counterpart for bare items.

#include <initializer_list>
#include <utility>
#include <vector>

#include "ctn/avl.h"
#include "ctn/avl_iterator.h"
#include "ctn/ordering.h"

namespace ctn {

template <class T, class C = DefaultCompareT>
class Set {
 public:
  using Node = Avl<T>;
  using iterator = AvlIterator<T>;

  Set() = default;
  explicit Set(C cmp) : cmp_(std::move(cmp)) {}

  // The stored item equal to x (not x itself), or null.
  const T* Lookup(const T& x) const { return ctn::Lookup(root_.get(), x, cmp_); }
  bool Has(const T& x) const { return Lookup(x) != nullptr; }

  // An equal stored item is replaced by x.
  Set Inserted(T x) const& { return Set(ctn::Inserted(root_, std::move(x), cmp_).tree, cmp_); }
  // For a caller that gives this set up: its own path is updated in place.
  Set Inserted(T x) && {
    auto r = ctn::Inserted(std::move(root_), std::move(x), cmp_);
    return Set(std::move(r.tree), std::move(cmp_));
  }
  // The same root when x is absent.
  Set Deleted(const T& x) const { return Set(ctn::Deleted(root_, x, cmp_).tree, cmp_); }

  int Size() const noexcept { return GetSize(root_); }
  bool Empty() const noexcept { return !root_; }
  const T* Min() const noexcept { return ctn::Min(root_.get()); }
  const T* Max() const noexcept { return ctn::Max(root_.get()); }

  template <class F>
  bool ForEach(F&& f) const {
    return Walk(root_.get(), f);
  }
  iterator begin() const noexcept { return iterator(root_.get()); }
  iterator end() const noexcept { return iterator(); }

  std::vector<T> Items() const {
    std::vector<T> out;
    out.reserve(Size());
    for (const T& x : *this) out.push_back(x);
    return out;
  }

  // The union under this set's order; for equal items the other set's wins.
  // An empty receiver returns the other set itself, with its own order.
  Set Merged(const Set& other) const {
    if (other.Empty()) return *this;
    if (Empty()) return other;
    Set out = *this;
    for (const T& x : other) out = std::move(out).Inserted(x);
    return out;
  }

  const C& ItemCompare() const noexcept { return cmp_; }
  const Node* Root() const noexcept { return root_.get(); }

 private:
  Set(AvlPtr<T> root, C cmp) : root_(std::move(root)), cmp_(std::move(cmp)) {}

  AvlPtr<T> root_;
  [[no_unique_address]] C cmp_;
};

template <class T, class C>
Set<T, C> MakeSet(C c, std::initializer_list<T> items = {}) {
  Set<T, C> s(std::move(c));
  for (const T& x : items) s = std::move(s).Inserted(x);
  return s;
}

}  // namespace ctn
