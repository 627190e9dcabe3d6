#pragma once
// Equality up to the order of commutative operands and the nesting of
// products and quotients, with the two normalisations it is built on. Both
// append a new node for every compound node they visit: they are meant for
// occasional equality tests, not for hot loops.

#include <utility>

#include "ng/store/expr.h"
#include "ng/store/memory.h"

namespace ng {

// x rebuilt (Flags 0) with the operands of every commutative node (Mul, Add,
// MatAdd, Dot) stably sorted by naiveCompare; leaves unchanged.
Expr naiveSorted(Memory& m, Expr x);

// x with nested products and the quotients inside products flattened into
// one product over one quotient; not ok when a product would get more than
// 32767 factors.
std::pair<Expr, bool> itemsFlatten(Memory& m, Expr x);

// Structural equality of the flattened (when both flatten) and sorted forms.
bool UnorderedEqual(Memory& m, Expr a, Expr b);

}  // namespace ng
