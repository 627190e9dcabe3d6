#pragma once
// Streams of the user interface on virtual time: while a FakeGuiLoop lives,
// GuiEventLoop() is its fake loop and GuiClock() reads its virtual time, so
// tasks run when the test runs them and timers fire as it advances time.
//
//   qttest::FakeGuiLoop loop;
//   ... subscribe with qt::On, set States ...
//   loop.Advance(300);

#include <chrono>

#include "../rx/fake_event_loop.h"
#include "qt/gui_event_loop.h"
#include "rx/time_stamp.h"

namespace qttest {

class FakeGuiLoop : public rxtest::FakeEventLoop {
 public:
  FakeGuiLoop() : override_(get(), [this] { return Stamp(); }) {}

  // The virtual time as a time stamp: both clocks read Now() milliseconds
  // after their epoch.
  rx::TimeStamp Stamp() const {
    const std::chrono::milliseconds t(Now());
    return {std::chrono::system_clock::time_point(t), std::chrono::steady_clock::time_point(t)};
  }

 private:
  qt::GuiEventLoopOverride override_;
};

}  // namespace qttest
