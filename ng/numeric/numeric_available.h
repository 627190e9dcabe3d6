#pragma once
// Two questions asked of an expression before its numeric value is: can
// numeric evaluation give it a value at all (and which subexpression
// prevents it), and is an exact result already as plain as its numeric value
// would be. Both only read the run; nothing is evaluated.

#include <cstdint>
#include <utility>

#include "ctn/set.h"
#include "ng/store/expr.h"
#include "util/hash_set.h"

namespace ng {

class MemoryContext;

// An integer, an integer multiple of i, an integer plus such a multiple, or
// a matrix literal of those.
bool NumericTrivial(MemoryContext& run, Expr x);

// (true, 0) when every symbol of x has a value (a built-in, a quantity, a
// temporary, a numeric definition of an earlier line, an extra symbol of the
// caller or a variable bound inside x) and every node kind can be evaluated;
// otherwise false with the first subexpression that cannot. extra may be
// null.
std::pair<bool, Expr> numericAvailable(MemoryContext& run, Expr x,
                                       const util::Set<std::int32_t>* extra);
// The recursive step, with the variables bound by the enclosing binders.
std::pair<bool, Expr> numericAvailableR(MemoryContext& run, Expr x,
                                        const ctn::Set<std::int32_t>& bound,
                                        const util::Set<std::int32_t>* extra);

}  // namespace ng
