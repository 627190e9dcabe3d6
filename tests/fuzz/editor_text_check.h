#pragma once
// What must hold for every editor tree that a reader builds.

#include <string_view>

#include "ui/expr/expr.h"

namespace fuzz {

// The tree prints to a text form that reads back and prints the same; a
// finding names where the tree came from.
void CheckTextForm(const ui::ExprP& tree, std::string_view from);

}  // namespace fuzz
