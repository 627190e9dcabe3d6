#pragma once
// The persistent height-balanced tree under Map and Set. Every update copies
// the path from the root to the change and shares every other subtree with the
// version it was applied to; a node never changes after it is made, so every
// version stays valid for as long as it is held, on any thread. Nodes are
// reference counted atomically because results travel between threads.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

#include "ctn/node_pool.h"
#include "ctn/ordering.h"
#include "util/panic.h"

namespace ctn {

template <class T>
class Avl;

// Shared ownership of an immutable node; null is the empty tree.
template <class T>
class AvlPtr {
 public:
  AvlPtr() noexcept = default;
  // Takes a new reference to a node already owned elsewhere.
  explicit AvlPtr(const Avl<T>* node) noexcept : node_(node) { retain(); }
  AvlPtr(const AvlPtr& other) noexcept : node_(other.node_) { retain(); }
  AvlPtr(AvlPtr&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
  AvlPtr& operator=(AvlPtr other) noexcept {
    std::swap(node_, other.node_);
    return *this;
  }
  ~AvlPtr() { release(); }

  const Avl<T>* get() const noexcept { return node_; }
  const Avl<T>* operator->() const noexcept { return node_; }
  const Avl<T>& operator*() const noexcept { return *node_; }
  explicit operator bool() const noexcept { return node_ != nullptr; }
  friend bool operator==(const AvlPtr& a, const AvlPtr& b) noexcept { return a.node_ == b.node_; }

 private:
  friend class Avl<T>;
  struct Adopt {};
  AvlPtr(const Avl<T>* fresh, Adopt) noexcept : node_(fresh) {}

  void retain() const noexcept {
    if (node_) node_->refs_.fetch_add(1, std::memory_order_relaxed);
  }
  void release() noexcept {
    if (!node_) return;
    // A count of one seen by the only holder cannot rise concurrently (no one
    // else has a reference to copy), so the sole owner frees without the
    // read-modify-write; discarded paths are freed this way on every update.
    if (node_->refs_.load(std::memory_order_acquire) == 1 ||
        node_->refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      delete node_;
    }
  }

  const Avl<T>* node_ = nullptr;
};

// The node record. Size and Height count this node: a leaf has both 1.
template <class T>
class Avl {
 public:
  T Value;
  AvlPtr<T> Left;
  AvlPtr<T> Right;
  std::int32_t Size;
  std::int32_t Height;

  bool IsLeaf() const noexcept { return !Left && !Right; }

  static void* operator new(std::size_t) { return NodePool<sizeof(Avl)>::allocate(); }
  static void operator delete(void* p) noexcept { NodePool<sizeof(Avl)>::deallocate(p); }

  // Makes a node whose fields are final; only AvlNode and AvlLeaf call it.
  static AvlPtr<T> make(T value, AvlPtr<T> left, AvlPtr<T> right, std::int32_t size,
                        std::int32_t height) {
    return AvlPtr<T>(new Avl(std::move(value), std::move(left), std::move(right), size, height),
                     typename AvlPtr<T>::Adopt{});
  }

 private:
  friend class AvlPtr<T>;
  Avl(T value, AvlPtr<T> left, AvlPtr<T> right, std::int32_t size, std::int32_t height)
      : Value(std::move(value)),
        Left(std::move(left)),
        Right(std::move(right)),
        Size(size),
        Height(height) {}

  mutable std::atomic<std::int32_t> refs_{1};
};

enum class BalanceState { LeftHeavy, RightHeavy, EvenHeight };

struct Balance {
  BalanceState state;
  std::int32_t difference;  // never negative
};

template <class T>
std::int32_t GetSize(const Avl<T>* t) noexcept {
  return t ? t->Size : 0;
}
template <class T>
std::int32_t GetSize(const AvlPtr<T>& t) noexcept {
  return GetSize(t.get());
}
template <class T>
std::int32_t GetHeight(const Avl<T>* t) noexcept {
  return t ? t->Height : 0;
}
template <class T>
std::int32_t GetHeight(const AvlPtr<T>& t) noexcept {
  return GetHeight(t.get());
}

template <class T>
Balance GetBalanceState(const Avl<T>& node) noexcept {
  const std::int32_t hl = GetHeight(node.Left), hr = GetHeight(node.Right);
  if (hr < hl) return {BalanceState::LeftHeavy, hl - hr};
  if (hl < hr) return {BalanceState::RightHeavy, hr - hl};
  return {BalanceState::EvenHeight, 0};
}

template <class T>
AvlPtr<T> AvlNode(T x, AvlPtr<T> l, AvlPtr<T> r);

namespace avl_detail {

// Rebuilds the subtree over l, x, r whose children differ in height by exactly
// two: a single rotation when the higher child leans outwards or is even, a
// double rotation when it leans inwards.
template <class T>
AvlPtr<T> rotate(T x, AvlPtr<T> l, AvlPtr<T> r) {
  if (GetHeight(r) > GetHeight(l)) {
    const Avl<T>& R = *r;
    if (GetHeight(R.Left) <= GetHeight(R.Right)) {
      return AvlNode(R.Value, AvlNode(std::move(x), std::move(l), R.Left), R.Right);
    }
    const Avl<T>& M = *R.Left;
    return AvlNode(M.Value, AvlNode(std::move(x), std::move(l), M.Left),
                   AvlNode(R.Value, M.Right, R.Right));
  }
  const Avl<T>& L = *l;
  if (GetHeight(L.Right) <= GetHeight(L.Left)) {
    return AvlNode(L.Value, L.Left, AvlNode(std::move(x), L.Right, std::move(r)));
  }
  const Avl<T>& M = *L.Right;
  return AvlNode(M.Value, AvlNode(L.Value, L.Left, M.Left),
                 AvlNode(std::move(x), M.Right, std::move(r)));
}

inline void impossibleBranch [[noreturn]] () { util::Panic("impossible branch"); }

}  // namespace avl_detail

// A node over l, x, r, balanced at its root. The heights of l and r may differ
// by at most two. The balance is decided before the node is made, so a
// rotation allocates only the nodes it keeps.
template <class T>
AvlPtr<T> AvlNode(T x, AvlPtr<T> l, AvlPtr<T> r) {
  const std::int32_t hl = GetHeight(l), hr = GetHeight(r);
  const std::int32_t d = hl > hr ? hl - hr : hr - hl;
  if (d <= 1) {
    const std::int32_t size = GetSize(l) + GetSize(r) + 1;
    return Avl<T>::make(std::move(x), std::move(l), std::move(r), size, std::max(hl, hr) + 1);
  }
  if (d != 2) util::Panic("invalid usage of balanced()");
  return avl_detail::rotate(std::move(x), std::move(l), std::move(r));
}

template <class T>
AvlPtr<T> AvlLeaf(T x) {
  return Avl<T>::make(std::move(x), {}, {}, 1, 1);
}

// The same subtree with the height condition restored at its root.
template <class T>
AvlPtr<T> balanced(const AvlPtr<T>& node) {
  const Balance b = GetBalanceState(*node);
  if (b.state == BalanceState::EvenHeight || b.difference == 1) return node;
  if (b.difference != 2) util::Panic("invalid usage of balanced()");
  return avl_detail::rotate(node->Value, node->Left, node->Right);
}

// The stored element equal to the probe, or null. The compare is called with
// the probe first, so a probe need only carry what the compare reads; it may
// even be of another type than the elements, given a compare that takes both.
template <class T, class P, class C>
const T* Lookup(const Avl<T>* t, const P& probe, const C& cmp) {
  while (t) {
    switch (cmp(probe, t->Value)) {
      case Ordering::Less:
        t = t->Left.get();
        break;
      case Ordering::Greater:
        t = t->Right.get();
        break;
      case Ordering::Equal:
        return &t->Value;
      default:
        avl_detail::impossibleBranch();
    }
  }
  return nullptr;
}

template <class T>
const T* Min(const Avl<T>* t) noexcept {
  if (!t) return nullptr;
  while (t->Left) t = t->Left.get();
  return &t->Value;
}

template <class T>
const T* Max(const Avl<T>* t) noexcept {
  if (!t) return nullptr;
  while (t->Right) t = t->Right.get();
  return &t->Value;
}

// Visits the elements in ascending order; the first false from f ends the
// walk. Returns whether every element was visited.
template <class T, class F>
bool Walk(const Avl<T>* t, F&& f) {
  if (!t) return true;
  if (!Walk(t->Left.get(), f)) return false;
  if (!f(t->Value)) return false;
  return Walk(t->Right.get(), f);
}

template <class T>
struct AvlInsertion {
  AvlPtr<T> tree;
  bool replaced;  // an equal stored element was replaced, rather than one added
};

template <class T, class C>
AvlInsertion<T> Inserted(const AvlPtr<T>& t, T x, const C& cmp) {
  if (!t) return {AvlLeaf(std::move(x)), false};
  switch (cmp(x, t->Value)) {
    case Ordering::Less: {
      auto [l, replaced] = Inserted(t->Left, std::move(x), cmp);
      return {AvlNode(t->Value, std::move(l), t->Right), replaced};
    }
    case Ordering::Equal:
      return {AvlNode(std::move(x), t->Left, t->Right), true};
    case Ordering::Greater: {
      auto [r, replaced] = Inserted(t->Right, std::move(x), cmp);
      return {AvlNode(t->Value, t->Left, std::move(r)), replaced};
    }
    default:
      avl_detail::impossibleBranch();
  }
}

template <class T>
struct AvlRemoval {
  T removed;  // the stored element, or the default element when none was found
  AvlPtr<T> tree;
  bool found;
};

template <class T>
AvlRemoval<T> DeletedMin(const AvlPtr<T>& t) {
  if (!t) return {T{}, {}, false};
  if (!t->Left) return {t->Value, t->Right, true};
  auto [v, rest, found] = DeletedMin(t->Left);
  return {std::move(v), AvlNode(t->Value, std::move(rest), t->Right), true};
}

template <class T>
AvlRemoval<T> DeletedMax(const AvlPtr<T>& t) {
  if (!t) return {T{}, {}, false};
  if (!t->Right) return {t->Value, t->Left, true};
  auto [v, rest, found] = DeletedMax(t->Right);
  return {std::move(v), AvlNode(t->Value, t->Left, std::move(rest)), true};
}

// Removes the element equal to the probe. When there is none, the result holds
// the very root passed in and no node is made. A node with two children is
// replaced from its higher subtree, from the left one when both are even.
template <class T, class P, class C>
AvlRemoval<T> Deleted(const AvlPtr<T>& t, const P& probe, const C& cmp) {
  if (!t) return {T{}, {}, false};
  switch (cmp(probe, t->Value)) {
    case Ordering::Less: {
      auto [v, l, found] = Deleted(t->Left, probe, cmp);
      if (!found) return {std::move(v), t, false};
      return {std::move(v), AvlNode(t->Value, std::move(l), t->Right), true};
    }
    case Ordering::Greater: {
      auto [v, r, found] = Deleted(t->Right, probe, cmp);
      if (!found) return {std::move(v), t, false};
      return {std::move(v), AvlNode(t->Value, t->Left, std::move(r)), true};
    }
    case Ordering::Equal: {
      if (!t->Left) return {t->Value, t->Right, true};
      if (!t->Right) return {t->Value, t->Left, true};
      if (GetBalanceState(*t).state == BalanceState::RightHeavy) {
        auto [m, r, found] = DeletedMin(t->Right);
        util::Assert(found, "right subtree should not be empty");
        return {t->Value, AvlNode(std::move(m), t->Left, std::move(r)), true};
      }
      auto [m, l, found] = DeletedMax(t->Left);
      util::Assert(found, "left subtree should not be empty");
      return {t->Value, AvlNode(std::move(m), std::move(l), t->Right), true};
    }
    default:
      avl_detail::impossibleBranch();
  }
}

}  // namespace ctn
