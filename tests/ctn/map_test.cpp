/*
 * Checks the map from small fixed cases up to a long random run against std::map. The updates
 * return new maps, so the tests hold on to older ones and read them again after later changes.
 * Where an update should change nothing, Root is compared by pointer to show that the tree itself
 * was reused. Key order comes from the map's comparator, and the cases cover integers, pairs,
 * addresses and a reversed order.
 */
#include "ctn/map.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "avl_check.h"
#include "ctn/ordered.h"
#include "support/expect_panic.h"

namespace {

using IntMap = ctn::Map<int, std::string>;

TEST(Map, DefaultMapReadsAsEmpty) {
  const IntMap m;
  EXPECT_EQ(m.Lookup(1), nullptr);
  EXPECT_FALSE(m.Has(1));
  EXPECT_EQ(m.Size(), 0);
  EXPECT_TRUE(m.Empty());
  EXPECT_EQ(m.Min(), nullptr);
  EXPECT_TRUE(m.Keys().empty());
  EXPECT_TRUE(m.Values().empty());
  EXPECT_TRUE(m.Entries().empty());
  // The callback would return false, so a true result shows that it was never called.
  EXPECT_TRUE(m.ForEach([](int, const std::string&) { return false; }));
  // Get demands that the key is present and panics otherwise, while Lookup reports the absence
  // with null.
  EXPECT_PANIC(m.Get(1), "map entry not found");
}

TEST(Map, InsertingAgainReplacesOnlyInTheNewVersion) {
  const auto empty = ctn::MakeMap<int, std::string>(ctn::DefaultCompare);
  const auto one = empty.Inserted(1, "a");
  const auto again = one.Inserted(1, "b");
  EXPECT_EQ(one.Size(), 1);
  EXPECT_EQ(again.Size(), 1);
  EXPECT_EQ(one.Get(1), "a");
  EXPECT_EQ(again.Get(1), "b");
  EXPECT_TRUE(empty.Empty());

  // Entries are taken in list order, so the later of two equal keys wins.
  const auto made = ctn::MakeMap<int, std::string>(ctn::DefaultCompare, {{1, "a"}, {1, "b"}});
  EXPECT_EQ(made.Size(), 1);
  EXPECT_EQ(made.Get(1), "b");
}

// Keys whose order sees only the first component.
struct ByFirst {
  ctn::Ordering operator()(const std::pair<int, char>& a, const std::pair<int, char>& b) const {
    return ctn::DefaultCompare(a.first, b.first);
  }
};

TEST(Map, AnEqualKeyReplacesTheStoredKey) {
  ctn::Map<std::pair<int, char>, int, ByFirst> m;
  m = m.Inserted({7, 'a'}, 1).Inserted({7, 'b'}, 2);
  ASSERT_EQ(m.Size(), 1);
  // The key itself is replaced along with the value: 'b' is stored although the order cannot tell
  // it from 'a'.
  EXPECT_EQ(m.Keys()[0].second, 'b');
  EXPECT_EQ(m.Get({7, 'z'}), 2);
}

TEST(Map, DeletingAnAbsentKeyKeepsTheRoot) {
  IntMap m;
  for (int k : {5, 2, 8}) m = m.Inserted(k, "x");
  // An absent key and an empty list must both give back the same root, not an equal copy.
  EXPECT_EQ(m.Deleted(3).Root(), m.Root());
  EXPECT_EQ(m.DeletedAll({}).Root(), m.Root());
  // 9 is not in the map and is passed over, while 2 and 8 go.
  EXPECT_EQ(m.DeletedAll({2, 8, 9}).Keys(), std::vector<int>{5});
}

TEST(Map, OrderedVisitsStopEarly) {
  IntMap m;
  // Inserted out of order, so the sorted results below come from the tree and not from the
  // sequence of calls. Each value is ten times its key, which shows that Keys and Values line up.
  for (int k : {4, 1, 5, 3, 2}) m = m.Inserted(k, std::to_string(k * 10));
  std::vector<int> seen;
  EXPECT_FALSE(m.ForEach([&seen](int k, const std::string&) {
    seen.push_back(k);
    return k != 3;
  }));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(m.Keys(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(m.Values(), (std::vector<std::string>{"10", "20", "30", "40", "50"}));
  EXPECT_EQ(m.Min()->Key, 1);
  std::vector<int> iterated;
  for (const auto& e : m) iterated.push_back(e.Key);
  EXPECT_EQ(iterated, m.Keys());
}

TEST(Map, PointerKeysListInAddressOrder) {
  int objects[3] = {};
  // No comparator object is passed; the map works from the comparator type alone.
  ctn::Map<const int*, int, ctn::PointerCompareT> m;
  m = m.Inserted(&objects[2], 2).Inserted(&objects[0], 0).Inserted(&objects[1], 1);
  // Elements of one array have ascending addresses, which makes the expected order certain
  // whatever the insertion order.
  EXPECT_EQ(m.Keys(), (std::vector<const int*>{&objects[0], &objects[1], &objects[2]}));
}

TEST(Map, TransformedAndEmptyMapsKeepTheKeyOrder) {
  // Swapping the arguments reverses the order, so a result that fell back to the default order
  // would list its keys upwards and fail.
  auto descending = ctn::Compare<int>([](const int& a, const int& b) {
    return ctn::DefaultCompare(b, a);
  });
  auto m = ctn::MakeMap<int, int>(descending, {{1, 1}, {2, 4}, {3, 9}});
  // The values follow the descending keys: 3 + 9 is 12, 2 + 4 is 6 and 1 + 1 is 2.
  auto text = ctn::TransformValues2(m, [](int k, int v) { return std::to_string(k + v); });
  EXPECT_EQ(text.Keys(), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(text.Values(), (std::vector<std::string>{"12", "6", "2"}));

  // An empty map has no entries to show its order by, so two keys are inserted after both
  // conversions: 5 before 1 proves that the comparator was carried along.
  auto none = ctn::TransformValues2(ctn::EmptyMap<int>(m), [](int, int v) { return v; });
  EXPECT_TRUE(none.Empty());
  EXPECT_EQ(none.Inserted(1, 0).Inserted(5, 0).Keys(), (std::vector<int>{5, 1}));
}

TEST(Map, IntoOrderedSortsHashMapKeys) {
  const std::unordered_map<int, std::string> h = {{3, "x"}, {1, "y"}, {2, "z"}};
  const auto m = ctn::IntoOrdered(h);
  EXPECT_EQ(m.Keys(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(m.Values(), (std::vector<std::string>{"y", "z", "x"}));
  EXPECT_TRUE(ctn::IntoOrdered(std::unordered_map<int, int>{}).Empty());
}

// Drives Map against std::map through random inserts and deletes, checking
// the tree after each step and that kept older versions never change.
TEST(Map, ModelTestAgainstStdMap) {
  // The fixed seed repeats the same run. With 500 possible keys and 6000 steps, deletes and
  // replacements often meet a key that is present.
  std::mt19937 rng(20261215);
  std::uniform_int_distribution<int> key(0, 499);
  std::uniform_int_distribution<int> action(0, 2);

  ctn::Map<int, int> m;
  std::map<int, int> model;
  std::vector<std::pair<ctn::Map<int, int>, std::map<int, int>>> kept;
  // The tree under the map stores whole entries, so the invariant check needs an order on entries
  // that looks at their keys.
  auto byKey = [](const ctn::Entry<int, int>& a, const ctn::Entry<int, int>& b) {
    return ctn::DefaultCompare(a.Key, b.Key);
  };

  for (int step = 0; step < 6000; ++step) {
    const int k = key(rng);
    // One action in three deletes. The key may be absent, which both containers have to accept.
    if (action(rng) == 0) {
      m = m.Deleted(k);
      model.erase(k);
    } else {
      // The step number is a value never written before, so a stale value cannot pass for the
      // current one.
      m = m.Inserted(k, step);
      model[k] = step;
    }
    ASSERT_TRUE(ctn_test::avlInvariants(m.Root(), byKey))
        << "step " << step;
    ASSERT_EQ(m.Size(), static_cast<int>(model.size()));
    // Probing a second random key covers both hits and misses, independent of the key just
    // changed.
    const int probe = key(rng);
    const int* found = m.Lookup(probe);
    auto it = model.find(probe);
    ASSERT_EQ(found != nullptr, it != model.end());
    if (found) {
      ASSERT_EQ(*found, it->second);
    }
    // Keeps 12 versions, from step 0 to step 5500, each with a full copy of the model at that
    // moment.
    if (step % 500 == 0) kept.emplace_back(m, model);
  }
  for (const auto& [version, snapshot] : kept) {
    std::vector<std::pair<int, int>> entries;
    // Iteration runs in key order, as std::map does, so the two lists can be compared without
    // sorting.
    for (const auto& e : version) entries.emplace_back(e.Key, e.Value);
    const std::vector<std::pair<int, int>> want(snapshot.begin(), snapshot.end());
    EXPECT_EQ(entries, want);
  }
}

}  // namespace
