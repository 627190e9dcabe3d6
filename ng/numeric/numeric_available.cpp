/*
 * Answers both questions by walking the expression's nodes without evaluating them. The
 * availability walk goes depth first and carries the set of variables bound so far, adding a
 * binder's own variables for its body alone. The first node that fails is passed up unchanged
 * through all enclosing calls, so the caller gets the exact obstacle.
 */
#include "ng/numeric/numeric_available.h"

#include "ng/run/memory_context.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/coeff_split.h"
#include "ng/store/symbol_code.h"

namespace ng {

namespace {

bool isI(Expr x) {
  return x.Type == ExprType::Symbol && x.Value == kSymI;
}

// k·i for an integer k (i itself included).
bool integerTimesI(const Memory& m, Expr x) {
  return isI(shiftCoeff(m, x).second);
}

// Kinds that numeric evaluation never gives a value: function symbols,
// limits, derivatives and the del operators.
bool neverNumeric(ExprType t) {
  return (t >= ExprType::SymN1 && t <= ExprType::SymN4) ||
         (t >= ExprType::Lim3 && t <= ExprType::Lim2r) ||
         (t >= ExprType::Diff && t <= ExprType::Patom) ||
         (t >= ExprType::Vxl && t <= ExprType::Vxl2Vec);
}

// The empty expression fills the second place, which has no meaning on success.
constexpr std::pair<bool, Expr> kAccepted{true, Expr{}};

}  // namespace

bool NumericTrivial(MemoryContext& run, Expr x) {
  const Memory& m = run.Mem();
  if (x.Type == ExprType::Integer) return true;
  if (integerTimesI(m, x)) return true;
  if (x.Type == ExprType::Add && m.Size(x) == 2) {
    // The integer has to be the first operand: 3 + 2·i matches, the same sum stored as 2·i + 3
    // does not.
    const auto [a, b] = m.Take2(x);
    if (a.Type == ExprType::Integer && integerTimesI(m, b)) return true;
  }
  if (x.Type == ExprType::Mat) {
    for (const Expr e : m.List(x)) {
      if (!NumericTrivial(run, e)) return false;
    }
    return true;
  }
  return false;
}

std::pair<bool, Expr> numericAvailableR(MemoryContext& run, Expr x,
                                        const ctn::Set<std::int32_t>& bound,
                                        const util::Set<std::int32_t>* extra) {
  if (x.Type == ExprType::Symbol) {
    const std::int32_t c = x.Value;
    // Bound variables are tested first, since they need no definition.
    if (bound.Has(c)) return kAccepted;
    const bool known = run.DefinedN(c) || (extra && extra->Has(c));
    if (IsEncodedSymbol(c) && !known) return {false, x};
    return kAccepted;
  }
  if (neverNumeric(x.Type)) return {false, x};
  if (Integration(x.Type) && !run.opt().NumericIntegralEnabled) return {false, x};

  const int arity = Arity(x.Type);
  if (arity > 0) {
    const ChildLayout& roles = Layout(x.Type);
    // Binders are collected in a pass of their own, so the order of the children does not matter.
    // The enlarged set is a separate one because the other children lie outside the binding: in
    // the integral of x from 0 to x, the integrand's x is bound while the upper limit's x still
    // needs a value.
    ctn::Set<std::int32_t> inner = bound;
    for (int k = 0; k < arity; ++k) {
      if (roles[k] != ChildType::BoundVariable) continue;
      const Expr v = run->Child(x, k);
      if (v.Type != ExprType::Symbol) return {false, v};
      inner = inner.Inserted(v.Value);
    }
    for (int k = 0; k < arity; ++k) {
      if (roles[k] == ChildType::BoundVariable) continue;
      const auto r = numericAvailableR(run, run->Child(x, k),
                                       roles[k] == ChildType::Body ? inner : bound, extra);
      if (!r.first) return r;
    }
    return kAccepted;
  }
  if (arity < 0) {
    for (const Expr e : run->List(x)) {
      const auto r = numericAvailableR(run, e, bound, extra);
      if (!r.first) return r;
    }
  }
  return kAccepted;
}

std::pair<bool, Expr> numericAvailable(MemoryContext& run, Expr x,
                                       const util::Set<std::int32_t>* extra) {
  return numericAvailableR(run, x, ctn::Set<std::int32_t>(), extra);
}

}  // namespace ng
