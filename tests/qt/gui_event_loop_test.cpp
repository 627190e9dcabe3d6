// The loop and clock of the interface's streams, and their replacement in
// tests.

#include "qt/gui_event_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_gui_loop.h"
#include "run_main.h"
#include "rx/attach_time.h"
#include "rx/sources.h"
#include "rx/timeout.h"

namespace {

// A 20 ms timeout stream is first run on the toolkit's own loop, where its completion callback
// calls Exit so that RunMain can return. The second test puts a FakeGuiLoop in place of both loop
// and clock, moves virtual time by hand, and checks that the end of the inner scope brings the
// real pair back.
TEST(GuiEventLoop, RunsStreamsOnTheToolkitLoop) {
  std::vector<std::string> log;
  rx::Subscribe(
      rx::SetTimeout(20), qt::GuiEventLoop(),
      rx::Callback2<rx::EmptyValue>([&](const rx::EmptyValue&) { log.push_back("fired"); },
                                    [&] {
                                      log.push_back("complete");
                                      qt::Exit(0);
                                    }));
  EXPECT_EQ(qttest::RunMain(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"fired", "complete"}));
}

TEST(GuiEventLoop, FakeLoopReplacesLoopAndClockWhileItLives) {
  const rx::EventLoop* real = qt::GuiEventLoop();
  {
    qttest::FakeGuiLoop loop;
    EXPECT_EQ(qt::GuiEventLoop(), loop.get());
    std::vector<std::string> log;
    const rx::TimeStamp start = loop.Stamp();
    auto stamped = rx::AttachTime(rx::SetTimeout(250), qt::GuiClock());
    rx::Subscribe(stamped, qt::GuiEventLoop(),
                  rx::Callback2<util::Pair<rx::EmptyValue, rx::TimeStamp>>(
                      [&](const auto& p) {
                        log.push_back(std::to_string(p.B.NanosSince(start)) + "@" +
                                      std::to_string(loop.Now()));
                      },
                      [&] { log.push_back("complete"); }));
    // 100 ms falls short of the 250 ms timeout, so nothing may fire yet. The next step ends at
    // 300, but the callback reads 250 from Now(): a timer runs at its due time, not at the end of
    // the advance.
    loop.Advance(100);
    EXPECT_TRUE(log.empty());
    loop.Advance(200);
    EXPECT_EQ(log, (std::vector<std::string>{"250000000@250", "complete"}));
    EXPECT_EQ(loop.TimerCount(), 0u);
  }
  EXPECT_EQ(qt::GuiEventLoop(), real);
  const auto before = std::chrono::steady_clock::now();
  EXPECT_GE(qt::GuiClock()().Monotonic, before);
}

}  // namespace
