#pragma once
// The inputs the variable windows share: a variable key (a name field and
// the number of its numeric subscripts), the scalar-range choice and the
// matrix-range input.

#include <cstdint>
#include <functional>

#include "ng/units/dimension.h"
#include "qt/controls.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "ui/document/data_var.h"
#include "ui/document/var_range.h"
#include "ui/expr/expr.h"
#include "ui/typeset/style.h"

namespace ui {

// The typeset fields of the variable windows, made over a plain widget of
// the form by the field code: the variable field with the input method for
// variable names (no digit keys: numeric subscripts are counted by the
// arity), and the dimension field whose custom-dimension window opens below
// it. Each gives the State of what the field holds.
struct VarOptFields {
  std::function<qt::State<ExprP>(qt::Widget widget, const ExprP& initial,
                                 const qt::State<Style>& style, const qt::Pkg& pkg)>
      Name;
  std::function<qt::State<ng::Dimension>(qt::Widget widget, const ng::Dimension& initial,
                                         const qt::State<Style>& style, const qt::Pkg& pkg)>
      Dimension;
};

// Whether a name may carry numeric subscripts: a blank or a plain symbol.
bool takesArity(const ExprP& name);

// The name field with its arity box: the box and its label are enabled
// exactly while takesArity holds, and the key's arity is the box's value
// then, else 0.
qt::State<VarKey> SetupVarKeyInput(qt::Widget nameWidget, qt::SpinBox arity, qt::Label arityLabel,
                                   const VarKey& initial, const qt::State<Style>& style,
                                   const VarOptFields& fields, const qt::Pkg& pkg);

// "複素数", "実数", "実数（＋）", "整数", "整数（＋）"; a stored range that is
// none of them selects nothing and stays until one is chosen.
qt::State<ScalarRange> SetupScalarRangeSelect(qt::ComboBox box, const ScalarRange& initial,
                                              const qt::Pkg& pkg);

// The boxes show rows and columns clamped to 1..10, the element choice is
// "複素数" or "実数".
qt::State<MatrixRange> SetupMatrixRangeInput(qt::SpinBox rows, qt::SpinBox columns,
                                             qt::ComboBox element, const MatrixRange& initial,
                                             const qt::Pkg& pkg);

}  // namespace ui
