/*
 * Recurses from the root down and returns the first broken invariant as a gtest failure, so a test
 * can assert on the result and stream its own message after it.
 */
#pragma once
// Checks every invariant of a tree: sizes, heights, balance and strict order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "ctn/avl.h"

namespace ctn_test {

// low and high are exclusive bounds inherited from the ancestors, null meaning unbounded.
// Comparing a node with its parent alone would miss a 6 deep in the left subtree of 5.
template <class T, class C>
::testing::AssertionResult avlInvariants(const ctn::Avl<T>* t, const C& cmp,
                                         const T* low = nullptr, const T* high = nullptr) {
  if (!t) return ::testing::AssertionSuccess();
  if (low && cmp(*low, t->Value) != ctn::Ordering::Less)
    return ::testing::AssertionFailure() << "out of order";
  if (high && cmp(t->Value, *high) != ctn::Ordering::Less)
    return ::testing::AssertionFailure() << "out of order";
  const int hl = ctn::GetHeight(t->Left), hr = ctn::GetHeight(t->Right);
  if (std::abs(hl - hr) > 1) return ::testing::AssertionFailure() << "unbalanced";
  if (t->Height != std::max(hl, hr) + 1) return ::testing::AssertionFailure() << "wrong height";
  if (t->Size != ctn::GetSize(t->Left) + ctn::GetSize(t->Right) + 1)
    return ::testing::AssertionFailure() << "wrong size";
  if (auto r = avlInvariants(t->Left.get(), cmp, low, &t->Value); !r) return r;
  return avlInvariants(t->Right.get(), cmp, &t->Value, high);
}

}  // namespace ctn_test
