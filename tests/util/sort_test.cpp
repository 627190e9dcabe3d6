/*
 * Fixes the behaviour of the stable sort: the order of equal elements, the exact calls to the
 * comparison and an upper bound on their number. The comparison callbacks count or record their
 * calls, so a change to the split or the merge can fail here even when the result is still sorted.
 */
#include "util/sort.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Tagged = std::pair<int, char>;

// Ignores the letter, so elements with the same number are equal and the letter shows which came
// first.
bool byFirst(const Tagged& a, const Tagged& b) { return a.first < b.first; }

TEST(StableSort, EqualKeysKeepTheirEarlierOrder) {
  const std::vector<Tagged> in = {{1, 'a'}, {0, 'b'}, {1, 'c'}, {0, 'd'}};
  const std::vector<Tagged> want = {{0, 'b'}, {0, 'd'}, {1, 'a'}, {1, 'c'}};
  EXPECT_EQ(util::StableSorted(in, byFirst), want);
  EXPECT_EQ(in[0], (Tagged{1, 'a'})) << "StableSorted must leave its input alone";

  std::vector<Tagged> inPlace = in;
  util::SortStable(inPlace, byFirst);
  EXPECT_EQ(inPlace, want);
}

TEST(StableSort, ShortListsNeverCallLess) {
  int calls = 0;
  auto counting = [&calls](int a, int b) {
    ++calls;
    return a < b;
  };
  EXPECT_TRUE(util::StableSorted(std::vector<int>{}, counting).empty());
  std::vector<int> one = {7};
  util::SortStable(one, counting);
  EXPECT_EQ(one, std::vector<int>{7});
  EXPECT_EQ(calls, 0);
}

// The call pattern is part of the contract: less(right, left), the split
// n/2 rounded down, and a merge that stops comparing once a half runs out.
TEST(StableSort, CallsLessWithTheRightElementFirst) {
  std::vector<std::pair<int, int>> calls;
  auto recording = [&calls](int a, int b) {
    calls.emplace_back(a, b);
    return a < b;
  };
  std::vector<int> two = {5, 4};
  util::SortStable(two, recording);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{4, 5}}));
  EXPECT_EQ(two, (std::vector<int>{4, 5}));

  // n = 3 splits as 1 + 2: first the right pair (9, 2) is sorted, then
  // merged with the left [3].
  calls.clear();
  std::vector<int> three = {3, 9, 2};
  util::SortStable(three, recording);
  // 2 < 9 swaps the right pair. Then 2 < 3 takes the 2, and 9 < 3 is false, so the 3 goes first.
  // The left half is now used up and the 9 follows without a comparison.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{2, 9}, {2, 3}, {9, 3}}));
  EXPECT_EQ(three, (std::vector<int>{2, 3, 9}));
}

TEST(StableSort, CmpSortsByNegativeAndKeepsOrderOnZero) {
  std::vector<std::string> words = {"pear", "fig", "apple", "kiwi"};
  // The sizes are cast because an unsigned difference could never be negative. "pear" and "kiwi"
  // both have four letters and keep their order.
  util::SortStableCmp(words, [](const std::string& a, const std::string& b) {
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
  });
  EXPECT_EQ(words, (std::vector<std::string>{"fig", "pear", "kiwi", "apple"}));

  std::vector<int> same = {3, 1, 2};
  util::SortStableCmp(same, [](int, int) { return 0; });
  EXPECT_EQ(same, (std::vector<int>{3, 1, 2}));
}

TEST(StableSort, CompareCountStaysWithinNLogN) {
  for (int n : {5, 16, 100, 1000}) {
    std::vector<int> v(n);
    // 7919 is prime and divides none of these sizes, so the values are 0 to n - 1 in mixed order,
    // each once.
    for (int i = 0; i < n; ++i) v[i] = (i * 7919) % n;
    long calls = 0;
    util::SortStable(v, [&calls](int a, int b) {
      ++calls;
      return a < b;
    });
    // The smallest power of two that reaches n sets the bound: 3 for n = 5, so at most 15 calls,
    // and 10 for n = 1000, so at most 10000.
    int ceilLog = 0;
    while ((1 << ceilLog) < n) ++ceilLog;
    EXPECT_LE(calls, static_cast<long>(n) * ceilLog) << n;
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end())) << n;
  }
}

}  // namespace
