#pragma once
// A plain text of an expression's cells for assertion and crash messages:
// "(kind operands...)" for compound nodes, "(kind value)" for leaves, kinds
// and values in decimal. It needs no symbol table.

#include <string>

#include "ng/store/expr.h"
#include "ng/store/memory.h"

namespace ng {

// "(9 (1 c) (0 1))" for a sum of the symbol of code c and 1.
std::string debugString(const Memory& m, Expr x);

}  // namespace ng
