#pragma once
// The kinds of numeric evaluation beyond the scalar arithmetic of
// ng/numeric/eval_numeric.cpp, each a step of evalN with its arguments: the binders
// (substitution, finite sums and products, integrals), which evaluate their
// body under bindings of their own, and the matrix kinds, which compute per
// sample through the matrix views.

#include "ng/numeric/eval_numeric.h"
#include "ng/store/expr.h"
#include "ng/values/numeric.h"

namespace ng {

class MemoryContext;

// Kinds Subst, Sum, Prod and Int4 to Int2.
OptNumeric evalBinderN(MemoryContext& run, Expr x, const NumericBindings& B, NumericCache* C, int n,
                       NumericException& F);
// Kinds Mat to Crs.
OptNumeric evalMatrixN(MemoryContext& run, Expr x, const NumericBindings& B, NumericCache* C, int n,
                       NumericException& F);

// The numeric value of one matrix per sample: no value for absent views,
// else the views' elements copied into one list. Views must be n.
OptNumeric matrixValue(const MatrixViews& views, Unit unit, int n);

}  // namespace ng
