#include "qt/gui_event_loop.h"

#include <utility>

#include "qt/gui_tasks.h"

namespace qt {

namespace {

const rx::EventLoop& toolkitLoop() {
  static const rx::EventLoop loop{
      [](rx::Task t) { Schedule(std::move(t)); },
      [](std::int32_t ms, rx::Task f) { return StartTimer(ms, std::move(f)); },
      [](rx::TimerId id) { StopTimer(id); }};
  return loop;
}

const rx::Clock& systemClock() {
  static const rx::Clock clock = rx::SystemTime;
  return clock;
}

// The override, null without one. Read on the GUI thread only; worker
// threads reach the loop through the pointer their subscription was given.
const rx::EventLoop* overrideLoop = nullptr;
const rx::Clock* overrideClock = nullptr;

}  // namespace

const rx::EventLoop* GuiEventLoop() {
  return overrideLoop ? overrideLoop : &toolkitLoop();
}

const rx::Clock& GuiClock() {
  return overrideClock ? *overrideClock : systemClock();
}

GuiEventLoopOverride::GuiEventLoopOverride(const rx::EventLoop* loop, rx::Clock clock)
    : previousLoop_(overrideLoop), previousClock_(overrideClock), clock_(std::move(clock)) {
  overrideLoop = loop;
  overrideClock = &clock_;
}

GuiEventLoopOverride::~GuiEventLoopOverride() {
  overrideLoop = previousLoop_;
  overrideClock = previousClock_;
}

}  // namespace qt
