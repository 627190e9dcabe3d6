#pragma once
// The depth budget of the engine's recursions. Simplification, evaluation,
// the display form, the structural order and printing all recurse once per
// nesting level of the expressions they walk; on the evaluation thread
// (ng/eval/evaluation_thread.h) that is safe up to the budget below, with room to
// spare for the nodes the rules build on the way. The entry points measure
// an expression, together with the definitions it reaches, before anything
// recursive touches it, and refuse a deeper one with the engine failure
// ErrorType::RecursionTooDeep: that evaluation fails, the program goes on.
// The simplifier also counts its own nesting, the rules' re-entries
// included, against a tighter limit of its own (ng/simplify/simplify.h); evaluation
// rebuilds a substituted definition bottom-up over simplified operands, so
// that limit binds only the nesting of what is simplified in one go.

#include <cstdint>
#include <unordered_map>

#include "ng/store/expr.h"
#include "ng/store/memory.h"

namespace ng {

class MemoryContext;

// Nesting levels an evaluation may take. Worksheet expressions stay far
// below it; a 256 MiB stack gives each level about 26 KiB.
inline constexpr int kNestingBudget = 10000;

// The nesting depth of x (a leaf counts 1, a node 1 more than its deepest
// operand), or limit + 1 as soon as it is known to exceed limit. With defs, a
// defined symbol counts as a node over its definition, except inside that
// definition itself (a definition met again ends the path, as evaluation
// ends a cycle). Shared subtrees are measured once; the walk keeps its own
// stack and does not recurse.
int NestingDepth(const Memory& m, Expr x, const std::unordered_map<std::int32_t, Expr>* defs,
                 int limit);

// Throws the RecursionTooDeep failure when x nests deeper than the budget,
// following the run's exact definitions when withDefinitions is set.
void CheckNesting(MemoryContext& run, Expr x, bool withDefinitions);

}  // namespace ng
