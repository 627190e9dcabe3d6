#pragma once
// The del operators written out in components: gradient, divergence, curl,
// (A·∇)F and the scalar and vector Laplacians become first derivatives by
// the three coordinate symbols, which exact evaluation then carries out like
// any other derivative node. A vector operand is a matrix literal read in
// storage order (elements 0, 1, 2 are the x, y and z components); an operand
// that is not a matrix literal where one is needed (a symbol standing for
// an unknown field) keeps the operator as a node.

#include <array>
#include <cstdint>

#include "ng/expr.h"
#include "ng/memory_context.h"

namespace ng {

struct DelExpansion {
  // The component form, or the kept operator node (unsimplified).
  Expr Result;
  // Whether Result is the component form, to be evaluated under the
  // definitions at the node (coordinates included); a kept node is final.
  bool Evaluate = false;
};

// The component form of the del operator node (kinds Vxl to Vxl2Vec) over
// its evaluated operands: a (only for DotVxl, else ignored) and f. A
// coordinate operand that is not a symbol is a programming error (empty
// text). A divergence, curl or (A·∇)F over a literal of fewer than three
// elements, and a vector Laplacian of a literal of more than ten (no column
// holds its result), fail with ErrorType::NotDifferentiable quoting the
// node.
DelExpansion expandDel(MemoryContext& ctx, Expr node, Expr a, Expr f);

// The three coordinate codes of a del operator node, checked as above.
std::array<std::int32_t, 3> delCoordinates(const MemoryContext& ctx, Expr node);

}  // namespace ng
