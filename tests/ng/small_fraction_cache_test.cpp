#include "ng/run/small_fraction_cache.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace ng::testing {
namespace {

TEST(SmallFractionCache, KeepsWhatAnOrderedMapKeepsAcrossGrowthAndClearing) {
  SmallFractionCache cache;
  std::map<std::pair<int, int>, Expr> truth;
  EXPECT_EQ(cache.Find(1, 2), nullptr);
  // Pairs with signs, zeros and the extremes of the small range, enough of
  // them to grow the table several times.
  int cell = 0;
  for (int p = -999; p <= 999; p += 37) {
    for (int q = -999; q <= 999; q += 101) {
      const Expr v{ExprType::Div, 0, 0, ++cell};
      cache.Insert(p, q, v);
      truth[{p, q}] = v;
    }
  }
  for (const auto& [pq, v] : truth) {
    const Expr* found = cache.Find(pq.first, pq.second);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, v);
  }
  EXPECT_EQ(cache.Find(-998, 0), nullptr);
  EXPECT_EQ(cache.Find(0, -998), nullptr);
  cache.Clear();
  EXPECT_EQ(cache.Find(-999, -999), nullptr);
  cache.Insert(-1, -1, Expr::Integer(1));
  ASSERT_NE(cache.Find(-1, -1), nullptr);
  EXPECT_EQ(*cache.Find(-1, -1), Expr::Integer(1));
}

}  // namespace
}  // namespace ng::testing
