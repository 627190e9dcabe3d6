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

namespace avl_detail {
template <class T>
struct Nodes;
}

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
  friend struct avl_detail::Nodes<T>;
  struct Adopt {};
  AvlPtr(const Avl<T>* fresh, Adopt) noexcept : node_(fresh) {}

  void retain() const noexcept {
    if (node_) node_->refs_.fetch_add(1, std::memory_order_relaxed);
  }
  void release() noexcept;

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
  friend struct avl_detail::Nodes<T>;
  Avl(T value, AvlPtr<T> left, AvlPtr<T> right, std::int32_t size, std::int32_t height)
      : Value(std::move(value)),
        Left(std::move(left)),
        Right(std::move(right)),
        Size(size),
        Height(height) {}
  // Takes over one reference to each child.
  template <class V>
  Avl(V&& value, const Avl* left, const Avl* right, std::int32_t size, std::int32_t height)
      : Value(std::forward<V>(value)),
        Left(left, typename AvlPtr<T>::Adopt{}),
        Right(right, typename AvlPtr<T>::Adopt{}),
        Size(size),
        Height(height) {}

  mutable std::atomic<std::int32_t> refs_{1};
};

namespace avl_detail {

// What the update operations need below the public node interface: handing
// references over without counting, and taking apart a node that this very
// operation made and no one else has seen.
template <class T>
struct Nodes {
  using Node = Avl<T>;

  // A count of one seen by the only holder cannot rise concurrently (no one
  // else has a reference to copy), so the sole owner frees without the
  // read-modify-write; discarded paths are freed this way on every update.
  static bool lastReference(const Node* n) noexcept {
    return n->refs_.load(std::memory_order_acquire) == 1 ||
           n->refs_.fetch_sub(1, std::memory_order_acq_rel) == 1;
  }

  // Drops one reference; the nodes it was the last one to are freed.
  static void drop(const Node* n) noexcept {
    if (n && lastReference(n)) destroy(n);
  }
  // Frees a node whose last reference is gone and every node below that only
  // it held. A discarded path is one chain of such nodes, followed by the
  // loop; only where both children go does it recurse, so the depth stays
  // within the height.
  static void destroy(const Node* n) noexcept {
    for (;;) {
      Node* dead = const_cast<Node*>(n);
      const Node* l = std::exchange(dead->Left.node_, nullptr);
      const Node* r = std::exchange(dead->Right.node_, nullptr);
      delete dead;
      const bool leftGoes = l && lastReference(l);
      const bool rightGoes = r && lastReference(r);
      if (leftGoes && rightGoes) destroy(l);
      if (rightGoes) {
        n = r;
      } else if (leftGoes) {
        n = l;
      } else {
        return;
      }
    }
  }

  // Whether the holder of a reference to n holds the only one. Seen with
  // acquire, a count of one also orders every earlier reader's release
  // before what the holder does next, so it may then change the node.
  static bool soleOwner(const Node* n) noexcept {
    return n->refs_.load(std::memory_order_acquire) == 1;
  }
  // A node held alone, to be updated in place (no one else can reach it).
  static Node* mut(const Node* n) noexcept { return const_cast<Node*>(n); }
  // The pointer inside a child link of such a node, set without counting.
  static const Node*& slot(AvlPtr<T>& p) noexcept { return p.node_; }

  // Another reference to a node held elsewhere (or null).
  static const Node* share(const Node* n) noexcept {
    if (n) n->refs_.fetch_add(1, std::memory_order_relaxed);
    return n;
  }
  static AvlPtr<T> adopt(const Node* n) noexcept {
    return AvlPtr<T>(n, typename AvlPtr<T>::Adopt{});
  }
  static const Node* detach(AvlPtr<T>&& p) noexcept { return std::exchange(p.node_, nullptr); }

  // A new node that takes over one reference to each child; when it cannot
  // be made, those references are dropped, so a failure leaks nothing.
  template <class V>
  static const Node* make(V&& value, const Node* l, const Node* r, std::int32_t size,
                          std::int32_t height) {
    void* block;
    try {
      block = Node::operator new(sizeof(Node));
    } catch (...) {
      drop(l);
      drop(r);
      throw;
    }
    try {
      return ::new (block) Node(std::forward<V>(value), l, r, size, height);
    } catch (...) {
      Node::operator delete(block);
      drop(l);
      drop(r);
      throw;
    }
  }

  struct Parts {
    T value;
    AvlPtr<T> left;
    AvlPtr<T> right;
  };
  // The fields of a node made by the running operation and held by it alone;
  // its block is freed. Nothing else can reach the node, so taking it apart
  // changes no version.
  static Parts takeApart(AvlPtr<T>&& fresh) {
    Node* n = const_cast<Node*>(std::exchange(fresh.node_, nullptr));
    Parts p{std::move(n->Value), std::move(n->Left), std::move(n->Right)};
    delete n;
    return p;
  }
};

}  // namespace avl_detail

template <class T>
void AvlPtr<T>::release() noexcept {
  avl_detail::Nodes<T>::drop(node_);
}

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

namespace avl_detail {

// The deepest search path of a tree of at most 2^31 elements is 45 nodes.
inline constexpr int kMaxPath = 48;

// The rotation at the path node p over the subtree that an insertion just
// rebuilt (grown, made by this insertion and two higher than the other child
// of p); the same tree as AvlNode(p.Value, ...). It reuses the fields of the
// grown node (and of its inner child when that was made here too) instead of
// copying and freeing them.
template <class T>
[[gnu::noinline]] AvlPtr<T> rotatedOverGrown(const Avl<T>& p, AvlPtr<T> grown, bool grownLeft,
                                             bool innerFresh) {
  const AvlPtr<T>& other = grownLeft ? p.Right : p.Left;
  if (GetHeight(grown) != GetHeight(other) + 2) {
    return grownLeft ? AvlNode(p.Value, std::move(grown), other)
                     : AvlNode(p.Value, other, std::move(grown));
  }
  auto g = Nodes<T>::takeApart(std::move(grown));
  AvlPtr<T>& outer = grownLeft ? g.left : g.right;
  AvlPtr<T>& inner = grownLeft ? g.right : g.left;
  if (GetHeight(inner) <= GetHeight(outer)) {
    if (grownLeft) {
      return AvlNode(std::move(g.value), std::move(outer), AvlNode(p.Value, std::move(inner), other));
    }
    return AvlNode(std::move(g.value), AvlNode(p.Value, other, std::move(inner)), std::move(outer));
  }
  T mv;
  AvlPtr<T> ml, mr;
  if (innerFresh) {
    auto m = Nodes<T>::takeApart(std::move(inner));
    mv = std::move(m.value);
    ml = std::move(m.left);
    mr = std::move(m.right);
  } else {
    mv = inner->Value;
    ml = inner->Left;
    mr = inner->Right;
    inner = AvlPtr<T>();
  }
  if (grownLeft) {
    return AvlNode(std::move(mv), AvlNode(std::move(g.value), std::move(outer), std::move(ml)),
                   AvlNode(p.Value, std::move(mr), other));
  }
  return AvlNode(std::move(mv), AvlNode(p.Value, other, std::move(ml)),
                 AvlNode(std::move(g.value), std::move(mr), std::move(outer)));
}

// Sets the size and height of n, held alone, from its children.
template <class T>
void recount(Avl<T>* n) noexcept {
  n->Size = GetSize(n->Left) + GetSize(n->Right) + 1;
  n->Height = std::max(GetHeight(n->Left), GetHeight(n->Right)) + 1;
}

// The subtree at p, held alone with all of its path below, once the child on
// the grown side has its final form: p's counts set and, when that child is
// two higher than the other, the same rotation as AvlNode makes, done by
// relinking these nodes. Returns the subtree's root, which takes over the
// reference that led to p.
template <class T>
Avl<T>* rebalancedInPlace(Avl<T>* p, bool grownLeft) {
  using Nodes = avl_detail::Nodes<T>;
  const std::int32_t hl = GetHeight(p->Left), hr = GetHeight(p->Right);
  if (grownLeft ? hl <= hr + 1 : hr <= hl + 1) [[likely]] {
    recount(p);
    return p;
  }
  auto link = [](Avl<T>* n, bool left) -> const Avl<T>*& {
    return Nodes::slot(left ? n->Left : n->Right);
  };
  // g: the grown child.
  Avl<T>* g = Nodes::mut(link(p, grownLeft));
  if (GetHeight(link(g, !grownLeft)) <= GetHeight(link(g, grownLeft))) {
    link(p, grownLeft) = std::exchange(link(g, !grownLeft), p);
    recount(p);
    recount(g);
    return g;
  }
  // The inner child m is higher, so the insertion went through it: m is on
  // the path, or the new leaf, and held alone like every node there.
  Avl<T>* m = Nodes::mut(link(g, !grownLeft));
  if (!Nodes::soleOwner(m)) [[unlikely]]
    util::Panic("assertion failed");
  link(g, !grownLeft) = std::exchange(link(m, grownLeft), g);
  link(p, grownLeft) = std::exchange(link(m, !grownLeft), p);
  recount(g);
  recount(p);
  recount(m);
  return m;
}

// The search path of an insertion: path[0] is the root, and the element
// equal to the probe (or null) lies below path[depth - 1].
template <class T>
struct InsertPath {
  const Avl<T>* path[kMaxPath];
  std::uint64_t wentLeft = 0;  // bit i: the path turned left at path[i]
  int depth = 0;
  const Avl<T>* found = nullptr;
};

template <class T, class C>
void searchInsertPath(const Avl<T>* n, const T& x, const C& cmp, InsertPath<T>& s) {
  while (n) {
    const Ordering o = cmp(x, n->Value);
    if (o == Ordering::Less) {
      s.wentLeft |= std::uint64_t{1} << s.depth;
      s.path[s.depth++] = n;
      __builtin_prefetch(n->Right.get(), 1);
      n = n->Left.get();
    } else if (o == Ordering::Greater) {
      s.path[s.depth++] = n;
      __builtin_prefetch(n->Left.get(), 1);
      n = n->Right.get();
    } else if (o == Ordering::Equal) {
      s.found = n;
      return;
    } else {
      impossibleBranch();
    }
  }
}

// The node that replaces the found one (or the new leaf), owned.
template <class T>
const Avl<T>* replacementOf(const Avl<T>* found, T&& x) {
  using Nodes = avl_detail::Nodes<T>;
  // A replaced node keeps its children, so its size and height stay.
  return found ? Nodes::make(std::move(x), Nodes::share(found->Left.get()),
                             Nodes::share(found->Right.get()), found->Size, found->Height)
               : Nodes::make(std::move(x), nullptr, nullptr, 1, 1);
}

// Copies the path nodes path[from..depth) from the bottom up over the new
// subtree sub (owned), each over its untouched other child; returns the copy
// of path[from], owned.
template <class T>
const Avl<T>* copiedPath(const InsertPath<T>& s, int from, const Avl<T>* sub) {
  using Nodes = avl_detail::Nodes<T>;
  for (int i = s.depth - 1; i >= from; --i) {
    const Avl<T>& p = *s.path[i];
    const bool left = (s.wentLeft >> i) & 1;
    const Avl<T>* other = left ? p.Right.get() : p.Left.get();
    const std::int32_t hg = sub->Height, ho = GetHeight(other);
    if (hg <= ho + 1 && ho <= hg + 1) [[likely]] {
      const std::int32_t size = sub->Size + GetSize(other) + 1;
      const std::int32_t height = std::max(hg, ho) + 1;
      Nodes::share(other);
      sub = left ? Nodes::make(p.Value, sub, other, size, height)
                 : Nodes::make(p.Value, other, sub, size, height);
    } else {
      // The grown child's inner child lies on the path (and was made here)
      // when the path turned the other way at that child.
      const bool innerFresh = i + 1 < s.depth && (((s.wentLeft >> (i + 1)) & 1) != left);
      sub = Nodes::detach(rotatedOverGrown(p, Nodes::adopt(sub), left, innerFresh));
    }
  }
  return sub;
}

}  // namespace avl_detail

// Searches down, then rebuilds the path from the bottom up; the same tree
// and the same nodes as inserting into the child and making the path node
// over it with AvlNode, level by level.
template <class T, class C>
AvlInsertion<T> Inserted(const AvlPtr<T>& t, T x, const C& cmp) {
  using Nodes = avl_detail::Nodes<T>;
  avl_detail::InsertPath<T> s;
  avl_detail::searchInsertPath(t.get(), x, cmp, s);
  const Avl<T>* sub = avl_detail::replacementOf(s.found, std::move(x));
  return {Nodes::adopt(avl_detail::copiedPath(s, 0, sub)), s.found != nullptr};
}

// The same insertion for a caller that gives up its tree t (left empty): the
// pattern m = std::move(m).Inserted(...). The same tree as the copying
// insertion, but where the caller held the only reference to the path, its
// nodes are updated in place instead of copied and freed: nothing else can
// reach them, so no version that anyone holds changes, and their other
// children are neither retained nor released.
template <class T, class C>
AvlInsertion<T> Inserted(AvlPtr<T>&& t, T x, const C& cmp) {
  using Nodes = avl_detail::Nodes<T>;
  avl_detail::InsertPath<T> s;
  avl_detail::searchInsertPath(t.get(), x, cmp, s);
  // path[0..owned) is held by this call alone: the root's only reference was
  // the caller's, and a node whose one reference comes from such a node is
  // held alone too.
  int owned = 0;
  while (owned < s.depth && Nodes::soleOwner(s.path[owned])) ++owned;
  const bool replaced = s.found != nullptr;
  if (replaced && owned == s.depth && Nodes::soleOwner(s.found)) {
    // A replacement keeps every size and height.
    Nodes::mut(s.found)->Value = std::move(x);
    return {std::move(t), true};
  }
  const Avl<T>* sub = avl_detail::copiedPath(s, owned, avl_detail::replacementOf(s.found, std::move(x)));
  if (owned == 0) {
    t = AvlPtr<T>();  // the old root, shared or copied, is no longer the caller's
    return {Nodes::adopt(sub), replaced};
  }
  // Below path[owned - 1] lies the old shared subtree (or nothing): the new
  // one takes its place. Then each node held alone gets its new child (the
  // same pointer, unless a rotation below made another node its root), and
  // its counts follow. Once a subtree has kept its height, no node above can
  // rotate or change height; only the sizes grow.
  const Avl<T>* top = sub;
  std::int32_t oldHeight;
  {
    Avl<T>* p = Nodes::mut(s.path[owned - 1]);
    const Avl<T>*& slot = Nodes::slot((s.wentLeft >> (owned - 1)) & 1 ? p->Left : p->Right);
    oldHeight = GetHeight(slot);
    Nodes::drop(std::exchange(slot, sub));
  }
  const std::int32_t added = replaced ? 0 : 1;
  int i = owned - 1;
  for (; i >= 0 && top->Height != oldHeight; --i) {
    Avl<T>* p = Nodes::mut(s.path[i]);
    Nodes::slot((s.wentLeft >> i) & 1 ? p->Left : p->Right) = top;
    oldHeight = p->Height;
    top = avl_detail::rebalancedInPlace(p, ((s.wentLeft >> i) & 1) != 0);
  }
  if (i >= 0) {
    Avl<T>* p = Nodes::mut(s.path[i]);
    Nodes::slot((s.wentLeft >> i) & 1 ? p->Left : p->Right) = top;
    for (; i >= 0; --i) Nodes::mut(s.path[i])->Size += added;
    top = s.path[0];
  }
  Nodes::detach(std::move(t));
  return {Nodes::adopt(top), replaced};
}

template <class T>
struct AvlRemoval {
  T removed;  // the stored element, or the default element when none was found
  AvlPtr<T> tree;
  bool found;
};

namespace avl_detail {

// The node over l, x, r, taking over one reference to each child; the same
// tree as AvlNode(x, l, r).
template <class T, class V>
const Avl<T>* joined(V&& x, const Avl<T>* l, const Avl<T>* r) {
  const std::int32_t hl = GetHeight(l), hr = GetHeight(r);
  if (hl <= hr + 1 && hr <= hl + 1) [[likely]] {
    return Nodes<T>::make(std::forward<V>(x), l, r, GetSize(l) + GetSize(r) + 1,
                          std::max(hl, hr) + 1);
  }
  AvlPtr<T> left = Nodes<T>::adopt(l), right = Nodes<T>::adopt(r);
  return Nodes<T>::detach(AvlNode(T(std::forward<V>(x)), std::move(left), std::move(right)));
}

// Rebuilds the path above a changed subtree (sub, owned) from the bottom up,
// each path node over the new child and its untouched other child.
template <class T>
const Avl<T>* rebuiltPath(const Avl<T>* const* path, std::uint64_t wentLeft, int depth,
                          const Avl<T>* sub) {
  for (int i = depth - 1; i >= 0; --i) {
    const Avl<T>& p = *path[i];
    sub = (wentLeft >> i) & 1 ? joined<T>(p.Value, sub, Nodes<T>::share(p.Right.get()))
                              : joined<T>(p.Value, Nodes<T>::share(p.Left.get()), sub);
  }
  return sub;
}

template <class T>
struct TakenEnd {
  T value;
  const Avl<T>* tree;  // owned
};

// The smallest (or, with fromRight, the largest) element of the non-empty
// tree t and the tree without it.
template <class T>
TakenEnd<T> takenEnd(const Avl<T>* t, bool fromRight) {
  const Avl<T>* path[kMaxPath];
  int depth = 0;
  for (const Avl<T>* next; (next = fromRight ? t->Right.get() : t->Left.get()); t = next) {
    path[depth++] = t;
  }
  T value = t->Value;
  const Avl<T>* rest = Nodes<T>::share(fromRight ? t->Left.get() : t->Right.get());
  const std::uint64_t wentLeft = fromRight ? 0 : ~std::uint64_t{0};
  return {std::move(value), rebuiltPath(path, wentLeft, depth, rest)};
}

}  // namespace avl_detail

template <class T>
AvlRemoval<T> DeletedMin(const AvlPtr<T>& t) {
  if (!t) return {T{}, {}, false};
  auto [v, rest] = avl_detail::takenEnd(t.get(), false);
  return {std::move(v), avl_detail::Nodes<T>::adopt(rest), true};
}

template <class T>
AvlRemoval<T> DeletedMax(const AvlPtr<T>& t) {
  if (!t) return {T{}, {}, false};
  auto [v, rest] = avl_detail::takenEnd(t.get(), true);
  return {std::move(v), avl_detail::Nodes<T>::adopt(rest), true};
}

// Removes the element equal to the probe. When there is none, the result holds
// the very root passed in and no node is made. A node with two children is
// replaced from its higher subtree, from the left one when both are even.
// Searches down, then rebuilds the path from the bottom up, as the recursive
// definition does level by level.
template <class T, class P, class C>
AvlRemoval<T> Deleted(const AvlPtr<T>& t, const P& probe, const C& cmp) {
  using Nodes = avl_detail::Nodes<T>;
  const Avl<T>* path[avl_detail::kMaxPath];
  std::uint64_t wentLeft = 0;  // bit i: the path turned left at path[i]
  int depth = 0;
  const Avl<T>* n = t.get();
  while (n) {
    const Ordering o = cmp(probe, n->Value);
    if (o == Ordering::Less) {
      wentLeft |= std::uint64_t{1} << depth;
      path[depth++] = n;
      n = n->Left.get();
    } else if (o == Ordering::Greater) {
      path[depth++] = n;
      n = n->Right.get();
    } else if (o == Ordering::Equal) {
      break;
    } else {
      avl_detail::impossibleBranch();
    }
  }
  if (!n) return {T{}, t, false};
  T removed = n->Value;
  const Avl<T>* sub;
  if (!n->Left) {
    sub = Nodes::share(n->Right.get());
  } else if (!n->Right) {
    sub = Nodes::share(n->Left.get());
  } else if (GetBalanceState(*n).state == BalanceState::RightHeavy) {
    auto [m, rest] = avl_detail::takenEnd(n->Right.get(), false);
    sub = avl_detail::joined<T>(std::move(m), Nodes::share(n->Left.get()), rest);
  } else {
    auto [m, rest] = avl_detail::takenEnd(n->Left.get(), true);
    sub = avl_detail::joined<T>(std::move(m), rest, Nodes::share(n->Right.get()));
  }
  return {std::move(removed), Nodes::adopt(avl_detail::rebuiltPath(path, wentLeft, depth, sub)),
          true};
}

}  // namespace ctn
