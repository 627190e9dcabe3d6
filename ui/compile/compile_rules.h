#pragma once
// Translation rules that compile.cpp and compile_operators.cpp share; both
// run inside the frame of compile (ui/compile/compile.h).

#include "ng/store/expr.h"
#include "ui/compile/compile_tools.h"
#include "ui/expr/expr.h"

namespace ui {

// x^y for a translated base and exponent: a matrix power for a matrix base;
// the raw power when the exponent is not general complex and the base is
// not general complex or the exponent is an integer, or when the base is e;
// else the complex power e^(y·Log x), which marks a macro.
ng::Expr powerRule(ng::Expr x, ng::Expr y, compileContext& c);

// Substitutions, function applications, ∑, ∏, ∫, lim, derivatives and the
// del operators (the current node is of one of these kinds).
ng::Expr translateOperator(const ExprP& n, compileContext& c);

}  // namespace ui
