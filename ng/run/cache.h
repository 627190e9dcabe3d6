#pragma once
// Memo tables of functions of expressions, owned by a run or by a call chain.
// Keys are handles with their Flags cleared, so a simplified and an
// unsimplified handle of the same node share one entry. Nothing is locked: a
// cache belongs to one run.

#include <unordered_map>
#include <utility>

#include "ng/store/expr.h"

namespace ng {

template <class T>
class Cache {
 public:
  // The stored value, or null.
  const T* Read(Expr x) const {
    if (content_.empty()) return nullptr;
    const auto it = content_.find(key(x));
    return it == content_.end() ? nullptr : &it->second;
  }
  void Write(Expr x, T value) { content_.insert_or_assign(key(x), std::move(value)); }
  // The entry of x, made with a default value when missing. The reference
  // stays valid while other entries are added.
  T& Slot(Expr x) { return content_[key(x)]; }

  std::size_t Size() const { return content_.size(); }
  bool Empty() const { return content_.empty(); }

 private:
  static Expr key(Expr x) { return x.WithFlags(0); }

  std::unordered_map<Expr, T> content_;
};

// Stores the result of one node in a write cache on every exit from the node,
// by an exception too. The entry is made (holding `Value`'s initial value) when
// the guard is made, so leaving cannot fail: a node whose analysis throws keeps
// the initial value, the mark of a failed node.
template <class T>
class CacheWriteGuard {
 public:
  CacheWriteGuard(Cache<T>* cache, Expr x, T initial)
      : Value(std::move(initial)), slot_(cache != nullptr ? &cache->Slot(x) : nullptr) {
    if (slot_ != nullptr) *slot_ = Value;
  }
  ~CacheWriteGuard() {
    if (slot_ != nullptr) *slot_ = std::move(Value);
  }
  CacheWriteGuard(const CacheWriteGuard&) = delete;
  CacheWriteGuard& operator=(const CacheWriteGuard&) = delete;

  // The node's result as far as it is known.
  T Value;

 private:
  T* slot_;
};

}  // namespace ng
