/*
 * Tests a set through items that can compare equal and still differ, which shows whether the
 * stored or the given item survives a lookup, an insertion or a merge. Plain integers cover the
 * order and the reuse of roots.
 */
#include "ctn/set.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ctn/ordered.h"

namespace {

// A span {first, last}: spans that overlap compare equal, as the free spans
// of a symbol-code allocator do.
using Span = std::pair<unsigned, unsigned>;
// Overlap is a usable equality only while the stored spans are disjoint: {1, 5} and {7, 9} both
// equal {4, 8} but not each other.
struct BySpan {
  ctn::Ordering operator()(const Span& a, const Span& b) const {
    if (a.second < b.first) return ctn::Ordering::Less;
    if (b.second < a.first) return ctn::Ordering::Greater;
    return ctn::Ordering::Equal;
  }
};

TEST(Set, LookupReturnsTheStoredItemAndInsertReplacesIt) {
  auto spans = ctn::MakeSet<Span>(BySpan{}, {{10, 20}});
  const Span* stored = spans.Lookup({15, 15});
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(*stored, (Span{10, 20}));

  // {12, 20} overlaps {10, 20}, so it replaces that span and the size stays 1.
  const auto shortened = spans.Inserted({12, 20});
  EXPECT_EQ(shortened.Size(), 1);
  EXPECT_EQ(*shortened.Lookup({15, 15}), (Span{12, 20}));
  EXPECT_EQ(*spans.Lookup({15, 15}), (Span{10, 20}));
  EXPECT_EQ(shortened.Deleted({30, 31}).Root(), shortened.Root());
}

TEST(Set, MergedIsTheUnionUnderTheReceiversOrder) {
  ctn::Set<int> a, b, empty;
  for (int x : {1, 3, 5}) a = a.Inserted(x);
  for (int x : {2, 3, 6}) b = b.Inserted(x);
  EXPECT_EQ(a.Merged(b).Items(), (std::vector<int>{1, 2, 3, 5, 6}));
  // With one side empty, the other side's root is returned as it is, with no rebuilding.
  EXPECT_EQ(a.Merged(empty).Root(), a.Root());
  EXPECT_EQ(empty.Merged(b).Root(), b.Root());
  EXPECT_EQ(*a.Max(), 5);
  EXPECT_EQ(*a.Min(), 1);
}

TEST(Set, MergedKeepsTheOtherSetsVersionOfEqualItems) {
  auto mine = ctn::MakeSet<Span>(BySpan{}, {{1, 2}, {10, 12}});
  auto theirs = ctn::MakeSet<Span>(BySpan{}, {{11, 11}});
  // {11, 11} lies within {10, 12}, and the argument's span wins.
  EXPECT_EQ(mine.Merged(theirs).Items(), (std::vector<Span>{{1, 2}, {11, 11}}));
}

TEST(Set, IntoOrderedSSortsAHashSet) {
  const std::unordered_set<std::string> h = {"pear", "apple", "fig"};
  EXPECT_EQ(ctn::IntoOrderedS(h).Items(), (std::vector<std::string>{"apple", "fig", "pear"}));
}

}  // namespace
