#pragma once
// Physical dimensions of variables and axes: the dimension of a unit, and
// the editor expression that shows a dimension in base symbols (l, m, t, I,
// T, n, Φᵥ), with its display nodes and spoken text. Pure functions: the
// evaluation worker calls them too (the nodes are coloured and laid out later,
// on the GUI thread).

#include <string>
#include <utility>

#include "ng/units/dimension.h"
#include "ng/units/unit.h"
#include "ui/expr/expr.h"
#include "ui/typeset/typesetting1.h"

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
// The typeset dimensionExpr, followed for a known dimension by its
// description in full-width brackets.
NodeP dimensionN(const ng::Dimension& d);
// A known dimension as its bracketed description only ("［長さ］"), any
// other as the typeset dimensionExpr.
NodeP dimensionShortN(const ng::Dimension& d);
// The spoken dimensionExpr, preceded for a known dimension by its
// description in brackets ("[長さ]l").
std::string dimensionAltText(const ng::Dimension& d);

}  // namespace ui
