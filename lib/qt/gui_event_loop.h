#pragma once
// The event loop and the clock of every stream of the user interface: tasks
// through Schedule, timers through StartTimer and StopTimer, time from the
// system's clocks. Tests replace both at once with a virtual-time loop.

#include "rx/event_loop.h"
#include "rx/time_stamp.h"

namespace qt {

const rx::EventLoop* GuiEventLoop();

// The clock the event streams stamp their values with.
const rx::Clock& GuiClock();

// For tests: while it lives, GuiEventLoop and GuiClock answer the loop and
// the clock given (which must outlive it); then the previous ones return.
// Made and ended on the GUI thread, with no stream of the old loop running.
class GuiEventLoopOverride {
 public:
  GuiEventLoopOverride(const rx::EventLoop* loop, rx::Clock clock);
  ~GuiEventLoopOverride();
  GuiEventLoopOverride(const GuiEventLoopOverride&) = delete;
  GuiEventLoopOverride& operator=(const GuiEventLoopOverride&) = delete;

 private:
  const rx::EventLoop* previousLoop_;
  const rx::Clock* previousClock_;
  rx::Clock clock_;
};

}  // namespace qt
