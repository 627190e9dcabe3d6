#pragma once
// Hash-consing: Optimize rebuilds an expression so that structurally equal
// subtrees share one arena instance, which keeps results small before they
// are returned to the user. Equality is that of the total structural order
// with symbols by code (Flags never count).

#include <optional>
#include <set>

#include "ng/expr.h"
#include "ng/memory.h"

namespace ng {

// The distinct compound subtrees met so far, each the instance that stands
// for all its equals.
class HashConsTable {
 public:
  explicit HashConsTable(const Memory& m) : nodes_(less{&m}) {}

  // The stored node equal to x, or null.
  const Expr* Find(Expr x) const {
    const auto it = nodes_.find(x);
    return it == nodes_.end() ? nullptr : &*it;
  }
  void Add(Expr x) { nodes_.insert(x); }
  std::size_t Size() const { return nodes_.size(); }
  const Memory& Arena() const { return *nodes_.key_comp().m; }

 private:
  struct less {
    const Memory* m;
    bool operator()(Expr a, Expr b) const;
  };
  std::set<Expr, less> nodes_;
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
