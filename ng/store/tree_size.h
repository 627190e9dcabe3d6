#pragma once
// Whether a tree is at least so large, read only that far: a cheap test of
// size before work whose worth depends on it.

#include "ng/store/expr.h"
#include "ng/store/memory.h"

namespace ng {

// Whether x's tree (shared parts counted once per use) has at least n cells.
bool HasCells(const Memory& m, Expr x, int n);

}  // namespace ng
