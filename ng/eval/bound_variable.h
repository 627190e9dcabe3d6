#pragma once
// The bound-variable step shared by the evaluations of the binding kinds
// (substitution, limits, sums and products, derivatives, integrals). The
// variable operand is resolved under the definitions first: a symbol, or an
// indexed symbol whose subscripts evaluate to digits, gives a symbol code,
// and the caller evaluates the body without that symbol's definition and
// does its kind's work. An indexed variable that stays indexed (x_i with i
// unknown) cannot be worked with: the node is rebuilt over the evaluated
// body, with the factors that certainly do not involve the variable moved in
// front of it.
//
// What is left of a node its kind could not finish goes through the
// fallback: the factors of the body independent of the variable are moved
// out, and a body without dependent factors is given to the kind's
// constant-body rule when it has one.
//
// Factors move out only of kinds linear in their body: out of a product they
// would come out raised to the count (Π 2k is 2ⁿ·n!), so a product keeps
// its body whole.

#include <cstdint>
#include <functional>

#include "ng/eval/eval.h"
#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// The kind's node over (variable, body), its other operands already
// evaluated.
using RebuildRule = std::function<Expr(Expr variable, Expr body)>;
// The node's value for a body that does not depend on the variable; may be
// empty (sums and products have none).
using ConstantBodyRule = std::function<Expr(Expr body)>;

// Whether the factors of the body independent of the variable may be moved
// in front of the node.
enum class IndependentFactors : bool { Keep, MoveOut };

struct BoundVariable {
  // The variable resolved to Code: the caller goes on with its work.
  bool Resolved = false;
  std::int32_t Code = 0;
  // Otherwise the node's value.
  Expr Result;
};

// Resolves the variable operand (a symbol or an indexed symbol; anything else
// is a programming error with an empty text). Unresolved, the body cell is
// evaluated in place, unless some definition belongs to the variable's
// name with as many subscripts, which leaves the body as it is.
BoundVariable resolveBoundVariable(MemoryContext& ctx, Expr variable, Expr& body,
                                   const Definitions& defs, const ConstantBodyRule& constant,
                                   const RebuildRule& rebuild,
                                   IndependentFactors factors = IndependentFactors::MoveOut);

// The node rebuilt over the body for the resolved variable code, the body's
// factors independent of it moved out; the constant-body rule for a body
// that has no dependent factor.
Expr boundFallback(MemoryContext& ctx, std::int32_t code, Expr body,
                   const ConstantBodyRule& constant, const RebuildRule& rebuild,
                   IndependentFactors factors = IndependentFactors::MoveOut);

}  // namespace ng
