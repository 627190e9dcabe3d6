#pragma once
// The event loop every subscription runs on, as three functions supplied by
// the toolkit layer. Tasks run once, on the event-loop thread, one at a time
// in posting order; appendTask may be called from any thread. Timers repeat
// every interval until removed and fire on the event-loop thread.

#include <cstdint>
#include <functional>

namespace rx {

using Task = std::function<void()>;
using TimerId = std::uint64_t;

struct EventLoop {
  std::function<void(Task)> appendTask;
  std::function<TimerId(std::int32_t milliseconds, Task)> insertTimer;
  std::function<void(TimerId)> removeTimer;
};

}  // namespace rx
