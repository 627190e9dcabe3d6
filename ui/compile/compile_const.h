#pragma once
// Physical constants in editor trees. A constant is written as a symbol (c,
// G, hbar) or as a symbol with a symbol or number subscript (m_e,
// epsilon_0); while its constant is enabled such a node means the constant
// and cannot be a variable, otherwise it is an ordinary variable.
//
// Some enabled constants compile to expressions of other enabled ones (ε₀ to
// 1/(c²·μ₀), ħ to h/(2π), R to N_A·k_B, F to N_A·e), and two forms mean a
// sibling when only the sibling is enabled (e the CGS charge, V_m the molar
// volume at STP); both mark the line as holding a macro. The evaluator
// registers each enabled constant as a quantity symbol (the context's
// constMap); the compiler refers to constants only through those symbols.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ng/store/expr.h"
#include "ng/symbols/physical_constants.h"
#include "ui/compile/compile_tools.h"
#include "ui/compile/decompile.h"
#include "ui/expr/expr.h"
#include "util/hash_set.h"
#include "util/pair.h"

namespace ui {

// Builds the constant's engine expression in the arena of the context it was
// made for, each call anew (and marks the macro where there is one).
using constBuilder = std::function<ng::Expr()>;

// The builder when base (and subscript, which may be absent) denote a
// constant that compiles under the enabled keys, else none. Asking builds
// nothing and marks nothing. Number subscripts compare as text ("00" is not
// "0").
std::optional<constBuilder> compileConst(const ExprP& base, const ExprP& subscript,
                                         compileContext& c);
// The builder of a key (0 for none), applying the substitutions.
std::optional<constBuilder> compileConst1(ng::ConstKey key, compileContext& c);
// The builder of an enabled key, applying the expansions.
constBuilder compileConst2(ng::ConstKey key, compileContext& c);
// The symbol under which the evaluator registered the key; a key without one
// is a programming error (empty text).
ng::Expr compileConstKey(ng::ConstKey key, const compileContext& c);

// The editor form of a constant's symbol, new nodes at every call; null for a
// symbol that is no registered constant.
ExprP decompileConst(std::int32_t symbol, const decompileContext& c);
// The editor form of a key (m with subscript e), new nodes at every call.
ExprP constantExpr(ng::ConstKey key);

// The (symbol, subscript) name pairs of the two-part constants in effect
// under the stored constant names, for the display style.
using constNamePair = util::Pair<std::string, std::string>;
util::Set<constNamePair> CollectConstDoubleSymbols(const std::vector<std::string>& storedNames);

// Builds the tables; the start-up calls it before anything reads them.
void InitConstantTables();

}  // namespace ui
