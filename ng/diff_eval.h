#pragma once
// The work of exact evaluation on derivative nodes (total and partial) and
// on partial derivatives of atoms, once exact evaluation has resolved their
// variables and evaluated their operands. Evaluation reaches back through
// the function values given: evaluating an expression under the definitions
// that hold at the node, and the bound-variable fallback.
//
// A derivative is taken one order at a time with the variable free and each
// step evaluated under the definitions, the variable's own included: with
// x := 3, d/dx x^2 gives 6. A partial derivative that cannot be carried out
// concretely fails with ErrorType::PartialNotConcrete quoting the variable
// and the function; an atom without dependency presets fails with
// ErrorType::PartialWithoutDependencies quoting the atom partial.

#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "ng/expr.h"
#include "ng/memory_context.h"

namespace ng {

// An expression evaluated under the definitions of one place.
using EvalFunction = std::function<Expr(Expr)>;

// The bound-variable rules of a derivative node: a body that does not
// depend on the variable gives 0; an unresolved indexed variable gives a new
// total derivative node of the evaluated order, while a partial derivative
// by it cannot be carried out (PartialNotConcrete quoting the variable and
// the body).
Expr diffConstantBody(Expr body);
Expr diffRebuild(MemoryContext& ctx, bool partial, Expr order, Expr variable, Expr body);

// The derivative of order `order` by the symbol c of the function f, both
// evaluated, c resolved. evalFull evaluates under the definitions at the
// node (c included); fallback keeps a total derivative whose order is no
// integer (with the factors independent of c in front). Orders left undone
// stay as a derivative of the partly differentiated function, and a
// negative order reaches the simplifier, which fails with
// ErrorType::NegativeDiffOrder.
Expr evalDiffOrders(MemoryContext& ctx, bool partial, std::int32_t c, Expr order, Expr f,
                    const EvalFunction& evalFull, const std::function<Expr()>& fallback);

// The atom at the end of a chain of atom partials, resolved.
struct PatomAtom {
  // The symbol or the unresolved indexed symbol: its preset key decides.
  // Any other kind is a programming error ("invalid p-atom").
  Expr Atom;
  // Its evaluated definition, or the atom itself.
  Expr Value;
  bool Defined = false;
};

// An atom partial over its resolved chain: node as it reached this step,
// the atom, the (variable, order) pairs of the inner atom partials from the
// outside in, and the outermost variable and order, all resolved and
// evaluated. A variable on which the atom does not depend gives 0. A
// defined atom becomes ordinary partial derivatives of its value, evaluated
// with evalOuter (the definitions the node came with); an undefined one
// stays an atom partial.
Expr evalPatomChain(MemoryContext& ctx, Expr node, const PatomAtom& atom,
                    std::span<const std::pair<Expr, Expr>> pairs, Expr variable, Expr order,
                    const EvalFunction& evalOuter);

}  // namespace ng
