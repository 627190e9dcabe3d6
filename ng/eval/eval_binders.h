#pragma once
// Exact evaluation of the binding kinds other than derivatives: the
// substitution node, the limit nodes, finite sums and products and the
// integral nodes, steps of exact evaluation (ng/eval/eval.h) for those kinds. Each
// resolves its variable through the bound-variable step (ng/eval/bound_variable.h)
// and, when its own work cannot be finished, keeps the node with the factors
// independent of the variable in front.
//
// Failures: a sum or product of more than 32767 terms fails with
// ErrorType::TooManyOperands before any term is built; limits fail with
// ErrorType::LimitNotFound, LimitDiverges, LimitDivergesPlus or
// LimitDivergesMinus, integrals with IntegralEndLimitNotFound,
// IntegralDiverges, IntegralDivergesPlus or IntegralDivergesMinus, each
// quoting the node as it reached its step (simplified, its parts not yet
// evaluated).

#include "ng/eval/eval.h"
#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// Kind Subst.
Expr evalSubstitution(MemoryContext& ctx, Expr x, const Definitions& defs);
// Kinds Lim3 to Lim2r.
Expr evalLimit(MemoryContext& ctx, Expr x, const Definitions& defs);
// Kinds Sum and Prod.
Expr evalSumProduct(MemoryContext& ctx, Expr x, const Definitions& defs);
// Kinds Int4, Int3r, Int3l and Int2.
Expr evalIntegral(MemoryContext& ctx, Expr x, const Definitions& defs);

}  // namespace ng
