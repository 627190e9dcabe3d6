#pragma once
// Hash-consing: Optimize rebuilds an expression so that structurally equal
// subtrees share one arena instance, which keeps results small before they
// are returned to the user. Equality is that of the total structural order
// with symbols by code (Flags never count).
//
// The rebuild goes bottom-up, so the operands of every node it looks up are
// already the instances that stand for their equals: two nodes are equal
// exactly when their kinds, sizes and operand handles (Flags aside) are, and
// each lookup costs the node's own operands, never a walk down the trees.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "ng/store/expr.h"
#include "ng/store/memory.h"

namespace ng {

// The distinct compound subtrees met so far, each the instance that stands
// for all its equals, and the instance each node visited so far became.
class HashConsTable {
 public:
  explicit HashConsTable(const Memory& m) : m_(&m), nodes_(0, hash{&m}, equal{&m}) {}

  // The stored node of that kind and size over operands that are instances
  // of the table, or null.
  const Expr* Find(ExprType type, std::int16_t size, std::span<const Expr> operands) const {
    const auto it = nodes_.find(probe{type, size, operands});
    return it == nodes_.end() ? nullptr : &*it;
  }
  // A node whose operands are instances of the table.
  void Add(Expr x) { nodes_.insert(x); }
  std::size_t Size() const { return nodes_.size(); }
  const Memory& Arena() const { return *m_; }

  // What a node visited before became.
  std::unordered_map<Expr, Expr> visited;

 private:
  struct probe {
    ExprType type;
    std::int16_t size;
    std::span<const Expr> operands;
  };
  struct hash {
    using is_transparent = void;
    const Memory* m;
    std::size_t operator()(Expr x) const;
    std::size_t operator()(const probe& p) const;
  };
  struct equal {
    using is_transparent = void;
    const Memory* m;
    bool operator()(Expr a, Expr b) const;
    bool operator()(const probe& p, Expr x) const;
    bool operator()(Expr x, const probe& p) const { return (*this)(p, x); }
  };

  const Memory* m_;
  std::unordered_set<Expr, hash, equal> nodes_;
};

// An equal expression in which every repeated subtree is one instance. The
// table is made in the slot on first use and may be kept for further calls on
// the same arena (another arena is a programming error, "invalid argument").
// Leaves are never entered; a node whose operands all come
// back unchanged is kept with its Flags, another gets a new run of operand
// cells and Flags 0. A list node of more than 32767 operands is a programming
// error ("invalid argument").
Expr Optimize(Memory& m, Expr x, std::optional<HashConsTable>& slot);

}  // namespace ng
