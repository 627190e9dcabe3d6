// The insertion that takes over the caller's tree (m = std::move(m).Inserted)
// updates in place the nodes only that tree held. It must build the very trees
// of the copying insertion, and no version held anywhere else, on this thread
// or another, may change.

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "avl_check.h"
#include "tagged.h"
#include "ctn/avl.h"
#include "ctn/map.h"
#include "ctn/set.h"

namespace {

using ctn::Ordering;

using ctn_test::byKey;
using ctn_test::describe;
using ctn_test::Tagged;

std::string shape(const ctn::AvlPtr<Tagged>& t) {
  std::string out;
  describe(t.get(), out);
  return out;
}

TEST(TakeOver, BuildsTheTreesOfTheCopyingInsertionAndKeepsHeldVersions) {
  // Copies held for a while share the top of the tree, and later paths share
  // their other children with them, so the part held alone ends at every depth.
  for (const int range : {8, 60, 2000}) {
    std::mt19937 rng(static_cast<unsigned>(range) * 104729u);
    std::uniform_int_distribution<int> key(0, range - 1);
    std::uniform_int_distribution<int> action(0, 19);

    ctn::AvlPtr<Tagged> copying, takenOver;
    std::vector<std::pair<ctn::AvlPtr<Tagged>, std::string>> held;
    for (int step = 1; step <= 6000; ++step) {
      const int k = key(rng), a = action(rng);
      if (a < 12) {
        auto want = ctn::Inserted(copying, Tagged{k, step}, byKey);
        auto got = ctn::Inserted(std::move(takenOver), Tagged{k, step}, byKey);
        ASSERT_FALSE(takenOver) << "the caller's tree is taken over";
        ASSERT_EQ(got.replaced, want.replaced) << "step " << step;
        copying = std::move(want.tree);
        takenOver = std::move(got.tree);
      } else if (a < 16) {
        copying = ctn::Deleted(copying, Tagged{k, 0}, byKey).tree;
        takenOver = ctn::Deleted(takenOver, Tagged{k, 0}, byKey).tree;
      } else if (a < 18) {
        held.emplace_back(takenOver, shape(takenOver));
      } else if (!held.empty()) {
        const std::size_t i = static_cast<std::size_t>(k) % held.size();
        ASSERT_EQ(shape(held[i].first), held[i].second) << "a held version changed, step " << step;
        held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
      }
      ASSERT_EQ(shape(takenOver), shape(copying)) << "range " << range << " step " << step;
    }
    ASSERT_TRUE(ctn_test::avlInvariants(takenOver.get(), byKey));
    for (const auto& [version, text] : held) EXPECT_EQ(shape(version), text);
  }
}

TEST(TakeOver, EdgesOfTheTakenOverPath) {
  struct Case {
    const char* what;
    std::vector<int> keys;  // inserted in order, each taking over the tree
    int held;               // a copy is kept after this many insertions (-1: never)
  };
  const Case cases[] = {
      {"ascending keys rotate left at every second step", {1, 2, 3, 4, 5, 6, 7, 8, 9}, -1},
      {"descending keys rotate right", {9, 8, 7, 6, 5, 4, 3, 2, 1}, -1},
      {"zigzag keys rotate twice", {10, 1, 5, 20, 15, 3, 4, 17, 16}, -1},
      {"a copy of the one-node tree", {4, 4, 2, 6, 4}, 1},
      {"a copy taken before the rotations", {1, 2, 3, 4, 5, 6, 7}, 2},
      {"a copy taken before the double rotations", {10, 1, 5, 20, 15, 3, 4}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ctn::AvlPtr<Tagged> copying, takenOver, held;
    std::string heldShape = shape(held);
    int tag = 0;
    for (int k : c.keys) {
      ++tag;
      copying = ctn::Inserted(copying, Tagged{k, tag}, byKey).tree;
      takenOver = ctn::Inserted(std::move(takenOver), Tagged{k, tag}, byKey).tree;
      ASSERT_EQ(shape(takenOver), shape(copying));
      if (tag == c.held) {
        held = takenOver;
        heldShape = shape(held);
      }
    }
    EXPECT_EQ(shape(held), heldShape);
  }
}

TEST(TakeOver, MapAgainstStdMapWithKeptVersions) {
  std::mt19937 rng(20261216);
  std::uniform_int_distribution<int> key(0, 699);
  std::uniform_int_distribution<int> action(0, 9);

  // Values are long texts, so that a node freed twice or never shows under
  // the sanitizers.
  auto text = [](int step) { return "value of step " + std::to_string(step) + std::string(24, '.'); };
  auto byKey = [](const ctn::Entry<int, std::string>& a, const ctn::Entry<int, std::string>& b) {
    return ctn::DefaultCompare(a.Key, b.Key);
  };
  ctn::Map<int, std::string> m;
  std::map<int, std::string> model;
  std::vector<std::pair<ctn::Map<int, std::string>, std::map<int, std::string>>> kept;
  for (int step = 0; step < 8000; ++step) {
    const int k = key(rng), a = action(rng);
    if (a < 6) {
      m = std::move(m).Inserted(k, text(step));
      model[k] = text(step);
    } else if (a < 8) {
      m = m.Deleted(k);
      model.erase(k);
    } else if (a == 8) {
      kept.emplace_back(m, model);
    } else if (!kept.empty() && k % 3 == 0) {
      kept.erase(kept.begin() + k % static_cast<int>(kept.size()));
    }
    ASSERT_EQ(m.Size(), static_cast<int>(model.size()));
    const int probe = key(rng);
    const std::string* found = m.Lookup(probe);
    const auto it = model.find(probe);
    ASSERT_EQ(found != nullptr, it != model.end()) << "step " << step;
    if (found) {
      ASSERT_EQ(*found, it->second);
    }
  }
  ASSERT_TRUE(ctn_test::avlInvariants(m.Root(), byKey));
  kept.emplace_back(m, model);
  for (const auto& [version, snapshot] : kept) {
    std::vector<std::pair<int, std::string>> entries;
    for (const auto& e : version) entries.emplace_back(e.Key, e.Value);
    const std::vector<std::pair<int, std::string>> want(snapshot.begin(), snapshot.end());
    ASSERT_EQ(entries, want) << "a kept version changed";
  }
}

TEST(TakeOver, ASetTakenOverKeepsItsOrderAndReplaces) {
  struct Span {
    int lo, hi;
  };
  auto byLo = [](const Span& a, const Span& b) { return ctn::DefaultCompare(a.lo, b.lo); };
  auto s = ctn::MakeSet<Span>(byLo, {{5, 9}, {1, 2}, {3, 4}});
  const auto before = s;
  s = std::move(s).Inserted(Span{3, 3});
  s = std::move(s).Inserted(Span{7, 8});
  ASSERT_EQ(s.Size(), 4);
  EXPECT_EQ(s.Lookup(Span{3, 0})->hi, 3);
  EXPECT_EQ(before.Lookup(Span{3, 0})->hi, 4);
  EXPECT_EQ(before.Size(), 3);
  std::vector<int> los;
  for (const Span& x : s) los.push_back(x.lo);
  EXPECT_EQ(los, (std::vector<int>{1, 3, 5, 7}));
}

// One thread goes on taking over its map while another reads the versions
// it was handed and then drops them: a path that the reader still holds must
// be copied, and one it has just dropped may be reused only after its reads.
TEST(TakeOver, VersionsHandedToAnotherThreadStayIntact) {
  using M = ctn::Map<int, int>;
  std::mutex mu;
  std::condition_variable cv;
  std::deque<std::pair<M, std::map<int, int>>> queue;
  bool done = false;
  int mismatches = 0;

  std::thread reader([&] {
    for (;;) {
      std::unique_lock lock(mu);
      cv.wait(lock, [&] { return done || !queue.empty(); });
      if (queue.empty()) return;
      auto [version, snapshot] = std::move(queue.front());
      queue.pop_front();
      lock.unlock();
      std::map<int, int> seen;
      for (const auto& e : version) seen.emplace(e.Key, e.Value);
      if (seen != snapshot) ++mismatches;
      // The version is dropped here, on this thread, possibly while the
      // writer is already inserting into a map that shares its nodes.
    }
  });

  std::mt19937 rng(7);
  std::uniform_int_distribution<int> key(0, 299);
  M m;
  std::map<int, int> model;
  for (int step = 0; step < 20000; ++step) {
    const int k = key(rng);
    m = std::move(m).Inserted(k, step);
    model[k] = step;
    if (step % 50 == 0) {
      std::lock_guard lock(mu);
      queue.emplace_back(m, model);
      cv.notify_one();
    }
  }
  {
    std::lock_guard lock(mu);
    done = true;
    cv.notify_one();
  }
  reader.join();
  EXPECT_EQ(mismatches, 0);
  std::map<int, int> seen;
  for (const auto& e : m) seen.emplace(e.Key, e.Value);
  EXPECT_EQ(seen, model);
}

}  // namespace
