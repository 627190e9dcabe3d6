#pragma once
// Exact evaluation of derivative nodes (total and partial) and of partial
// derivatives of atoms (symbols standing for unknown functions of the
// variables their dependency presets name): steps of exact evaluation
// (ng/eval/eval.h) for those kinds.
//
// A derivative is taken one order at a time with the variable free and each
// step evaluated under the definitions, the variable's own included: with
// x := 3, d/dx x^2 gives 6. Orders that cannot be carried out stay as a
// derivative node of the partly differentiated function, where a negative
// order fails in the simplifier with ErrorType::NegativeDiffOrder. A partial
// derivative that cannot be carried out concretely fails with
// ErrorType::PartialNotConcrete quoting the variable and the function; an
// atom without dependency presets fails with
// ErrorType::PartialWithoutDependencies quoting the atom partial.

#include "ng/eval/eval.h"
#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// A derivative or partial derivative node under the definitions at it.
Expr evalDerivative(MemoryContext& ctx, Expr x, const Definitions& defs);

// An atom partial (a chain of them around the atom) under the definitions
// at it. A variable on which the atom does not depend gives 0; a defined atom
// becomes ordinary partial derivatives of its definition; an undefined one
// stays an atom partial. An atom that is neither a symbol nor an indexed
// symbol is a programming error ("invalid p-atom").
Expr evalAtomPartial(MemoryContext& ctx, Expr x, const Definitions& defs);

}  // namespace ng
