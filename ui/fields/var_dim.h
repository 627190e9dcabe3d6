#pragma once
// Physical dimensions of variables and axes: the dimension of a unit, and
// the editor expression that shows a dimension in base symbols (l, m, t, I,
// T, n, Φᵥ). Pure functions: the evaluation worker calls them too.

#include <utility>

#include "ng/units/dimension.h"
#include "ng/units/unit.h"
#include "ui/expr/expr.h"

namespace ui {

// The dimension of the unit through the engine's unit reduction; false when
// the reduction overflows.
std::pair<ng::Dimension, bool> dimension(const ng::UnitMap& unit);

// The stored form of a dimension: the stored unit of its base units raised
// to its exponents ("$1.0" when dimensionless).
ExprP StoreDimension(const ng::Dimension& d);
// The dimension of a stored dimension; whatever cannot be read (see
// LoadUnit) or overflows is dimensionless.
ng::Dimension LoadDimension(const ExprP& stored);

// "1" for the dimensionless dimension; otherwise each non-zero exponent in
// base order as its base symbol, raised to the exponent unless it is 1 (l,
// (# l : 2), (# l : (- (/ 1 2)))), several of them as a product.
ExprP dimensionExpr(const ng::Dimension& d);

}  // namespace ui
