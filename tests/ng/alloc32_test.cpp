/*
 * Exercises an allocator of ids from 1 up to a bound, mostly by reading its free runs after each
 * change. Ids come out lowest first, and a freed id must merge with the runs it touches, so the
 * list stays ascending with gaps between runs.
 */
#include "ng/store/alloc32.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/expect_panic.h"

namespace ng {
namespace {

// Turns the spans into pairs, which compare with a plain list; both ends are inclusive, so {3, 3}
// is one id.
std::vector<std::pair<std::uint32_t, std::uint32_t>> runs(const alloc32& a) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
  for (const alloc32::span& s : a.Spans()) out.emplace_back(s.Lo, s.Hi);
  return out;
}

TEST(Alloc32, HandsOutTheLowestFreeIdAndMergesFreedRuns) {
  alloc32 a(10);
  for (std::uint32_t want = 1; want <= 6; ++want) EXPECT_EQ(a.New(), want);
  a.Delete(3);
  a.Delete(5);
  EXPECT_EQ(runs(a),
            (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{3, 3}, {5, 5}, {7, 10}}));
  a.Delete(4);
  EXPECT_EQ(runs(a), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{3, 5}, {7, 10}}));
  a.Delete(6);  // joins both neighbours
  EXPECT_EQ(runs(a), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{3, 10}}));
  EXPECT_EQ(a.New(), 3u);
  a.Delete(1);
  a.Delete(2);
  EXPECT_EQ(runs(a), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 2}, {4, 10}}));
}

TEST(Alloc32, RunsOutAtTheBound) {
  alloc32 a(2);
  EXPECT_EQ(a.New(), 1u);
  EXPECT_EQ(a.New(), 2u);
  // 0 means that no id is left; it cannot be mistaken for an id, as they start at 1.
  EXPECT_EQ(a.New(), 0u);
  a.Delete(2);  // the last id has no right neighbour to look for
  EXPECT_EQ(a.New(), 2u);
}

TEST(Alloc32, BulkNewTakesAllOrNothing) {
  alloc32 a(5);
  a.New();
  a.New();
  a.Delete(1);  // free: 1, 3..5
  const auto before = runs(a);
  // Four ids are free, so a request for five must fail without taking the four.
  const auto [none, failed] = a.BulkNew(5);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(runs(a), before);
  // A request may span runs: 1 uses up the first, then 3 and 4 shorten the second.
  const auto [ids, ok] = a.BulkNew(3);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 3, 4}));
  EXPECT_TRUE(a.BulkNew(0).second);
  a.BulkNew(1);
  EXPECT_FALSE(a.BulkNew(0).second);  // no run left at all
}

TEST(Alloc32, RefusesBadIdsAndBounds) {
  EXPECT_PANIC(alloc32(0), "invalid argument");
  EXPECT_PANIC(alloc32(0xffffffff), "invalid argument");
  alloc32 a(4);
  a.New();
  EXPECT_PANIC(a.Delete(0), "invalid argument");
  EXPECT_PANIC(a.Delete(5), "invalid argument");
  // 2 is within the bound but not handed out, which is a different panic from an id outside 1 to
  // 4.
  EXPECT_PANIC(a.Delete(2), "invalid operation");
  a.Delete(1);
  EXPECT_PANIC(a.Delete(1), "invalid operation");
}

}  // namespace
}  // namespace ng
