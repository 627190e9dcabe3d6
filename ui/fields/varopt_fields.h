#pragma once
// The typeset fields of the variable windows: the name field with the input
// method for variable names, and the dimension field whose custom-dimension
// window opens below it.

#include "ui/options/varopt_inputs.h"

namespace ui {

VarOptFields TypesetVarOptFields();

}  // namespace ui
