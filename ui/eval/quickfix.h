#pragma once
// The quick fix of a dimension failure: when a definition or an assignment
// gives a variable a value of another dimension than the one set for it, the
// message ends with a line offering to set the variable's dimension to the
// value's, with a link "実行". The link carries a FixDim, which the
// worksheet hands to the shell to change the variable options.

#include <optional>

#include "ng/units/dimension.h"
#include "ui/compile/decompile.h"
#include "ui/document/data_var.h"
#include "ui/eval/message.h"

namespace ui {

struct FixDim {
  VarKey Key;
  ng::Dimension Dim;
};

// The fix that gives the variable x the dimension: none unless x is a named
// symbol whose name the context's symbol table knows. The key counts the
// symbol's numeric subscripts (x₁₂ gives arity 2).
std::optional<FixDim> TryFixDim(ng::Expr x, const ng::Dimension& d, const decompileContext& c);

// The quick-fix line of the fix: "<key>の次元を<dimension>に設定する 実行".
MessageP quickFixMessage(const FixDim& fix);

}  // namespace ui
