// The callback registry and the program's callback entry.

#include "qt/callback_registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <thread>
#include <vector>

#include "qt/callback_entry.h"
#include "support/expect_panic.h"

namespace {

// Exercises callbackRegistry on local instances, then the process-wide registry reached through
// makeCallback and callback_caller_impl. A local registry starts at a known id, so its tests
// expect exact ids; the shared one may have handed out ids before, so its tests use only the ids
// they receive. In both, calling an id that is released or was not handed out must run nothing,
// and releasing twice must leave the neighbours in place.
TEST(CallbackRegistry, IdsCountFromZero) {
  qt::callbackRegistry r;
  EXPECT_EQ(r.register_([] {}), 0u);
  EXPECT_EQ(r.register_([] {}), 1u);
}

TEST(CallbackRegistry, UnknownAndReleasedIdsRunNothing) {
  qt::callbackRegistry r;
  int calls = 0;
  const std::uint64_t a = r.register_([&] { ++calls; });
  const std::uint64_t b = r.register_([&] { calls += 10; });
  r.unregister(a);
  r.unregister(a);  // twice: b stays
  (*r.get(a))();
  (*r.get(12345))();
  EXPECT_EQ(calls, 0);
  (*r.get(b))();
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(r.size(), 1u);
}

TEST(CallbackRegistry, LastIdIsNeverHandedOut) {
  const std::uint64_t last = std::numeric_limits<std::uint64_t>::max();
  // Starting one below the maximum leaves a single id to give. The next registration panics, and
  // size stays 1 because the failed call stores nothing.
  qt::callbackRegistry r(last - 1);
  EXPECT_EQ(r.register_([] {}), last - 1);
  EXPECT_PANIC(r.register_([] {}), "");
  EXPECT_EQ(r.size(), 1u);
}

TEST(CallbackRegistry, ThreadsRegisteringAtOnceGetDistinctIds) {
  const int threads = 8, each = 10000;
  qt::callbackRegistry r;
  std::vector<std::vector<std::uint64_t>> ids(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    // Each worker appends to its own vector, which was created before any thread started, so the
    // registry is the only object the threads change together.
    workers.emplace_back([&r, &mine = ids[t]] {
      for (int i = 0; i < each; ++i) mine.push_back(r.register_([] {}));
    });
  }
  for (std::thread& w : workers) w.join();
  std::set<std::uint64_t> all;
  for (const auto& mine : ids) all.insert(mine.begin(), mine.end());
  EXPECT_EQ(all.size(), static_cast<std::size_t>(threads * each));
  // 80000 distinct ids with 79999 as the largest leave no gap: they are exactly 0 to 79999.
  EXPECT_EQ(*all.rbegin(), static_cast<std::uint64_t>(threads * each - 1));
}

// Through the process's registry and the entry the bridge calls.
TEST(CallbackEntry, FunctionReleasingItselfRunsToItsEnd) {
  std::vector<int> steps;
  // The callback needs its own release, which exists only after makeCallback returns, so a shared
  // cell holds a placeholder until then.
  auto cell = std::make_shared<qt::CallbackRelease>(qt::CallbackRelease{0});
  qt::Registration reg = qt::makeCallback([&steps, cell] {
    steps.push_back(1);
    (*cell)();  // drops the registry's copy of this very function
    steps.push_back(2);
  });
  *cell = reg.release;
  callback_caller_impl(reg.id);
  // The first call released the id, so this one adds no steps.
  callback_caller_impl(reg.id);
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST(CallbackEntry, ReleaseTwiceLeavesOthersAlone) {
  int calls = 0;
  qt::Registration a = qt::makeCallback([&] { ++calls; });
  qt::Registration b = qt::makeCallback([&] { calls += 10; });
  EXPECT_EQ(b.id, a.id + 1);
  a.release();
  a.release();
  callback_caller_impl(a.id);
  callback_caller_impl(b.id);
  callback_caller_impl(b.id + 1000);  // never handed out
  EXPECT_EQ(calls, 10);
  b.release();
}

}  // namespace
