#pragma once
// The del operators written out in components: gradient, divergence, curl,
// (A·∇)F and the scalar and vector Laplacians become first derivatives by
// the three coordinate symbols, which exact evaluation then carries out like
// any other derivative node. A vector operand is a matrix literal read in
// storage order (elements 0, 1, 2 are the x, y and z components); an operand
// that is not a matrix literal where one is needed (a symbol standing for
// an unknown field) keeps the operator as a node.

#include "ng/eval/eval.h"
#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// The del operator node x (kinds Vxl to Vxl2Vec) under the definitions at
// it: its field is evaluated with the coordinates free (a defined x does not
// replace the coordinate inside the operator), written out in components,
// and the components evaluated under the definitions, coordinates included.
// A coordinate operand that is not a symbol is a programming error (empty
// text). A divergence, curl or (A·∇)F over a literal of fewer than three
// elements, and a vector Laplacian of a literal of more than ten (no column
// holds its result), fail with ErrorType::NotDifferentiable quoting the
// node.
Expr evalDel(MemoryContext& ctx, Expr x, const Definitions& defs);

}  // namespace ng
