#pragma once
// What the modal windows of the variable options accept: OK stays disabled
// until the edited value passes, so invalid entries never reach the list.

#include "ui/document/data_var.h"

namespace ui {

// A name is given (not the blank).
bool VarKey_Named(const VarKey& key);
// A name, and either the default ranges, or for a matrix key a size other
// than 1 × 1 (a scalar) with an element range, or for any other key a scalar
// range.
bool VarOptItem_Valid(const VarOptItem& item);
// Anything but a 1 × 1 matrix size.
bool VarOptDefaults_Valid(const VarOptDefaults& defaults);

}  // namespace ui
