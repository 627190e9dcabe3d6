#pragma once
// The zero matrix and the unit matrix leaves. Alone they have a default size
// (a 3-vector of zeros, the 3 × 3 identity); as the base of scripts their
// subscript gives the size: one number n (n × 1; zero matrix only) or a list
// of two numbers r, c (r × c; the unit matrix only when square).

#include <cstdint>
#include <utility>

#include "ng/store/expr.h"
#include "ui/compile/compile_tools.h"
#include "ui/compile/decompile.h"
#include "ui/expr/expr.h"

namespace ui {

// The engine literal and true; (0, false) after recording a size failure,
// and false without one for a node that is neither leaf.
std::pair<ng::Expr, bool> compileSpecialMatrix(const ExprP& leaf, const ExprP& subscript,
                                               compileContext& c);
// Whether the subscript is absent (rows keeps its default) or one number of
// at least 2 (stored in rows).
bool getSpecialMatrixSize1(const ExprP& subscript, std::int32_t& rows, compileContext& c);
// Whether the subscript is absent (the defaults stay) or a list of two
// numbers not both below 2 (stored).
bool getSpecialMatrixSize2(const ExprP& subscript, std::int32_t& rows, std::int32_t& cols,
                           compileContext& c);

// The leaf, with a size subscript unless the size is its default, for an
// all-zero or identity matrix literal; null for anything else.
ExprP decompileSpecialMatrix(ng::Expr m, const decompileContext& c);

}  // namespace ui
