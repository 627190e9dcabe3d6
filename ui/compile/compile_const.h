#pragma once
// Physical constants in editor trees. A constant is written as a symbol (c,
// G, hbar) or as a symbol with a symbol or number subscript (m_e,
// epsilon_0); while its constant is enabled such a node means the constant
// and cannot be a variable.

#include <functional>
#include <optional>

#include "ng/store/expr.h"
#include "ui/compile/compile_tools.h"
#include "ui/expr/expr.h"

namespace ui {

// Builds the constant's engine expression in the arena of the context it was
// made for, each call anew.
using constBuilder = std::function<ng::Expr()>;

// The builder when base (and subscript, which may be absent) denote a
// constant that compiles under the enabled keys, else none. Asking builds
// nothing.
std::optional<constBuilder> compileConst(const ExprP& base, const ExprP& subscript,
                                         compileContext& c);

}  // namespace ui
