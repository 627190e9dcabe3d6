#pragma once
// The results of one outermost Simplify call, found again by structure.
// While they distribute, collect and bring products to one denominator, the
// rules rebuild the same small nodes many times over (every product holding
// e^(x^2) asks again whether that power reduces), each time as a fresh,
// unmarked copy. Within one outermost call the result of a node depends on
// nothing but its structure: the run's options and its symbols do not
// change, and the arena only grows. Each result keeps how deep its own
// simplification nested, so that a copy met deeper still fails where the
// simplification itself would have failed. Small nodes are found by their
// structure: their hash reads every cell and comparing two of them costs
// little. Large nodes, long chains above all, would share such hashes and be
// compared in full again and again; they are found by their operand handles.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ng/store/expr.h"
#include "ng/store/memory.h"

namespace ng {

class SimplifyMemo {
 public:
  struct Result {
    Expr Value;
    // Levels of nesting below the call that made it.
    int Depth;
    // Cells its simplification appended to the arena.
    std::int32_t Work;
  };

  // Nodes of at most this many cells are found by their whole structure.
  static constexpr int kMaxCells = 48;
  // The hash of x: for a small x over all its cells, made of its operands'
  // hashes, and those of the compound operands met before in this outermost
  // call are looked up, not read again: the rules build node after node over
  // the same simplified operands. A larger x is found again only as a node
  // over the very same operand handles (equal handles are equal trees, and
  // comparing them stops at each operand): the rules rebuild a product or a
  // sum of large simplified parts again and again, and its structural hash
  // would read every cell each time.
  std::size_t KeyOf(const Memory& m, Expr x);

  // Forgets every result: the next outermost call starts empty.
  void Clear();
  // The result kept for a node structurally equal to x, or null.
  const Result* Find(const Memory& m, Expr x, std::size_t hash) const;
  // Keeps the result of x (whose hash is given); beyond a bound it keeps
  // nothing more, which changes no answer.
  void Add(Expr x, std::size_t hash, Result result);

 private:
  struct Entry {
    std::size_t Hash;
    Expr Key;
    Result Value;
  };
  struct Slot {
    std::uint32_t Generation = 0;
    std::int32_t Entry = 0;
  };
  static constexpr std::size_t kMaxEntries = std::size_t{1} << 16;
  // The hash and cell count of one compound node, found by the node's kind,
  // size and first cell: cells never change once written, so equal handles
  // mean equal trees. Cells is that of the whole tree, or kMaxCells + 1 for
  // any larger tree.
  struct ShapeSlot {
    std::uint64_t Node = 0;
    std::uint64_t Hash = 0;
    std::uint32_t Generation = 0;
    std::int32_t Cells = 0;
  };

  void grow();
  // The hash of x's kind, size and operand handles.
  static std::uint64_t operandsHash(const Memory& m, Expr x);
  // The shape kept for the compound node e, or null.
  const ShapeSlot* knownShape(Expr e) const {
    const ShapeSlot& s = shapes_[static_cast<std::uint32_t>(e.Value) & shapeMask_];
    return s.Node == NodeKey(e) && s.Generation == generation_ ? &s : nullptr;
  }
  // The cells of the tree of e, a compound node without a kept shape, with
  // its hash in `hash`, when there are at most budget of them; 0 otherwise.
  int walk(const Memory& m, Expr e, int budget, std::uint64_t& hash);
  // The cells of the tree of e, a compound node without a kept shape, or
  // kMaxCells + 1 for a larger tree, with its hash in `hash` when it is not
  // larger, keeping the shape of every unsimplified node below it: the
  // simplification will look each of them up in turn, and a walk with a
  // budget would read the same cells again for each. A simplified operand is
  // walked with a budget of its own; below kMaxUnsimplifiedDepth levels, e
  // is too.
  int walkUnsimplified(const Memory& m, Expr e, int depth, std::uint64_t& hash);
  static constexpr int kMaxUnsimplifiedDepth = 256;
  // 0, after keeping that a walk with the whole budget found e too large.
  int tooLarge(std::uint64_t node, int budget);
  void addShape(std::uint64_t node, std::uint64_t hash, int cells) {
    if (2 * ++shapeCount_ > shapes_.size() && shapes_.size() < 2 * kMaxEntries) [[unlikely]]
      growShapes();
    shapes_[static_cast<std::uint32_t>(node) & shapeMask_] = ShapeSlot{node, hash, generation_, cells};
  }
  void growShapes();

  std::vector<Entry> entries_;
  // Open addressing over entries_; a slot of an older generation is empty,
  // so clearing costs nothing however large the table grew.
  std::vector<Slot> slots_ = std::vector<Slot>(64);
  // Each node's shape in the slot of its first cell's index, the latest
  // node of that slot kept: nodes made together sit side by side, as do the
  // look-ups of a walk and of the operands it met, where hashed slots
  // scattered them over a table too large for the cache. A shape lost to a
  // later node is walked again, which changes no hash.
  std::vector<ShapeSlot> shapes_ = std::vector<ShapeSlot>(256);
  std::uint32_t shapeMask_ = 255;
  // Shapes added since the last Clear: the table doubles with them, up to
  // its bound.
  std::size_t shapeCount_ = 0;
  std::uint32_t generation_ = 1;
};

}  // namespace ng
