#pragma once
// The operand lists that the rules build and drop while they simplify one
// node: the usual few on the stack, more on the heap.

#include <span>

#include <boost/container/small_vector.hpp>

#include "ng/store/expr.h"

namespace ng {

using FewExprs = boost::container::small_vector<Expr, 8>;

inline std::span<const Expr> SpanOf(const FewExprs& list) {
  return {list.data(), list.size()};
}

}  // namespace ng
