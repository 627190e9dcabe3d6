#pragma once
// Display orders: how the factors and terms of a result are ordered when it
// is shown. The engine's canonical order ranks symbols by the text of their
// names; the display orders rank them by the order in which the user
// introduced them (a local order built from the compiled lines), put numbers
// first in products and powers of e last, and run sums from the constant
// term up to the higher powers of the last-introduced variable.
//
// The comparisons are not transitive in general; lists are sorted with the
// one stable merge sort of the system (util/sort.h), whose exact call
// pattern the results depend on.

#include <memory>
#include <span>
#include <vector>

#include "ng/store/expr.h"
#include "ng/store/memory.h"
#include "ng/store/symbol_order.h"
#include "ng/symbols/symbol_context.h"

namespace ng {

// A local order shared by reference, never changed once made; null when an
// expression names no symbol.
using LocalOrderRef = std::shared_ptr<const LocalOrder>;

// The ranks of the names of x in the order its operands introduce them
// (exponents before bases, subscripts before the indexed name).
LocalOrderRef GenerateLocalOrder(Expr x, const Memory& m);
// One order of all names of the orders: a pair of names keeps the ranks of
// the first order that holds both, else the order of the first orders that
// hold them. Absent orders are skipped; a single order left is returned
// itself.
LocalOrderRef MergeLocalOrder(std::span<const LocalOrderRef> orders);

// Negative when a goes first, positive when b does, 0 for a tie. order may
// be null.
int DisplayMulCompare(const Memory& m, Expr a, Expr b, const LocalOrder* order,
                      const SymbolContext& symbols);
int DisplayAddCompare(const Memory& m, Expr a, Expr b, const LocalOrder* order,
                      const SymbolContext& symbols);
int DisplayMatAddCompare(const Memory& m, Expr a, Expr b, const LocalOrder* order,
                         const SymbolContext& symbols);

// The list sorted stably in place by the matching comparison.
void DisplayMulSort(const Memory& m, std::vector<Expr>& list, const LocalOrder* order,
                    const SymbolContext& symbols);
void DisplayAddSort(const Memory& m, std::vector<Expr>& list, const LocalOrder* order,
                    const SymbolContext& symbols);
void DisplayMatAddSort(const Memory& m, std::vector<Expr>& list, const LocalOrder* order,
                       const SymbolContext& symbols);

}  // namespace ng
