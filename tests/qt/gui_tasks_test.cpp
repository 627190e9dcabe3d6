// Tasks and timers on the GUI thread, through the real event loop.

#include "qt/gui_tasks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "qt/callback_registry.h"
#include "qt/toolkit.h"
#include "run_main.h"

namespace {

using qttest::RunMain;

// Work is queued with Schedule or StartTimer, RunMain turns the real loop until a callback calls
// Exit, and the effects are checked afterwards. The callbacks capture locals by reference, so they
// must have run or been stopped before their test returns. Comparing the size of CallbackRegistry
// before and after shows that finished tasks and stopped timers leave no registration behind.
TEST(GuiTasks, WorkerPostsRunInOrderOnTheGuiThread) {
  const int n = 1000;
  std::vector<int> order;
  bool allOnGui = true;
  std::thread worker([&] {
    for (int i = 0; i < n; ++i) {
      qt::Schedule([&, i] {
        order.push_back(i);
        allOnGui = allOnGui && qt::OnGuiThread();
        // Tasks run in posting order, so the other 999 have run when the last one ends the loop.
        if (i == n - 1) qt::Exit(0);
      });
    }
  });
  EXPECT_EQ(RunMain(), 0);
  worker.join();
  ASSERT_EQ(order.size(), static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) EXPECT_EQ(order[i], i);
  EXPECT_TRUE(allOnGui);
}

TEST(GuiTasks, PostFromAPostedFunctionRunsAfterThoseQueued) {
  std::vector<int> order;
  const std::size_t before = qt::CallbackRegistry().size();
  qt::Schedule([&] {
    order.push_back(1);
    // Queued only once the loop runs, thus behind the function that appends 3, which was posted
    // before RunMain.
    qt::Schedule([&] {
      order.push_back(4);
      qt::Exit(0);
    });
    order.push_back(2);
  });
  qt::Schedule([&] { order.push_back(3); });
  EXPECT_TRUE(order.empty());  // never inside Schedule
  EXPECT_EQ(RunMain(), 0);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(qt::CallbackRegistry().size(), before);  // each released itself
}

TEST(GuiTasks, TimerStoppingItselfOnItsThirdCall) {
  int calls = 0, ticks = 0;
  std::uint64_t id = 0, grace = 0;
  const std::size_t before = qt::CallbackRegistry().size();
  // The callback needs id by reference: the lambda is made before StartTimer returns the value.
  id = qt::StartTimer(10, [&] {
    if (++calls == 3) {
      qt::StopTimer(id);
      // A few more turns of the loop, in which it must stay silent.
      grace = qt::StartTimer(15, [&] {
        if (++ticks == 3) {
          qt::StopTimer(grace);
          qt::Exit(0);
        }
      });
    }
  });
  EXPECT_GT(id, 0u);
  EXPECT_EQ(RunMain(), 0);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(qt::CallbackRegistry().size(), before);
}

TEST(GuiTasks, StoppingUnknownTimersChangesNothing) {
  const std::size_t before = qt::CallbackRegistry().size();
  qt::StopTimer(0);
  qt::StopTimer(987654);
  EXPECT_EQ(qt::StartTimer(-1, [] {}), 0u);  // no timer, no registration left
  EXPECT_EQ(qt::CallbackRegistry().size(), before);
}

TEST(GuiTasks, ExitCodeEndsMain) {
  qt::Schedule([] { qt::Exit(0); });
  EXPECT_EQ(RunMain(), 0);
  // The loop can run again after an Exit, and the earlier code 0 must not carry over.
  qt::Schedule([] { qt::Exit(3); });
  EXPECT_EQ(RunMain(), 3);
}

TEST(Toolkit, VersionIsTheToolkitsOwn) {
  const qt::ToolkitVersion v = qt::Version();
  EXPECT_EQ(qt::MajorVersion(), 5);
  EXPECT_EQ(v.Major, 5);
  EXPECT_EQ(qt::DescribeVersion(), std::to_string(v.Major) + "." + std::to_string(v.Minor) + "." +
                                       std::to_string(v.Patch));
  EXPECT_EQ(qt::DescribeVersion().rfind("5.", 0), 0u);
  EXPECT_TRUE(qt::OnGuiThread());
}

}  // namespace
