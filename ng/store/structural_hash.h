#pragma once
// A structural hash of whole expression trees, kept per compound node. The
// collections of like terms hash every term they number; a hash read from a
// bounded prefix of cells lets terms that differ only deep down (a chain of
// cos(...) at two nesting levels) share it, and every look-up then compares
// them in full. Cells never change once written, so equal handles mean equal
// trees: each node's hash is computed once, from its operands' hashes.
//
// The hash agrees with structural equality: kinds, element counts (matrix
// shapes) and leaf values enter, flags do not, symbols by code.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ng/store/expr.h"
#include "ng/store/memory.h"

namespace ng {

class StructuralHashes {
 public:
  // The hash of x over its whole tree.
  std::size_t Of(const Memory& m, Expr x);
  // Forgets every hash: the arena's cells were moved.
  void Clear();

 private:
  struct Slot {
    std::uint64_t Node = 0;  // 0: empty (no compound node has key 0)
    std::uint64_t Hash = 0;
  };
  // Beyond this many nodes the table starts again, which changes no hash.
  static constexpr std::size_t kMaxNodes = std::size_t{1} << 21;

  std::uint64_t nodeHash(const Memory& m, Expr x);
  void add(std::uint64_t node, std::uint64_t hash);

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace ng
