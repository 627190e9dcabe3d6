#pragma once
// The basis of the like terms of a sum (ng/store/vector_space.h): rests
// numbered under the run's canonical order and found again by a structural
// hash and structural equality. Most rests are a few leaves (u v of 3 u v),
// each a handle of its own that is looked up once: those are hashed and
// compared cell by cell, without the run's table of kept hashes, which they
// would only fill.

#include <cstddef>

#include "ng/eval/memory_context.h"
#include "ng/store/expr.h"
#include "ng/store/vector_space.h"

namespace ng {

struct LikeTermCompare {
  const MemoryContext* ctx;
  int operator()(const Expr& a, const Expr& b) const { return ctx->Compare(a, b); }
  std::size_t hash(const Expr& x) const;
  bool equal(const Expr& a, const Expr& b) const;
};

using LikeTermBasis = basis<Expr, LikeTermCompare>;

}  // namespace ng
