#pragma once
// The watchdog of a pass: a task of its own that waits for the first of
// three events and then ends: the time limit expires (it closes the pass's
// time-out signal, then cancels the run), the pass is cancelled (it cancels
// the run), or the pass is done (nothing). It never touches anything but the
// run's cancellation flag and the time-out signal.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "ng/run/memory_context.h"
#include "ui/eval/eval.h"

namespace ui {

// The time limit of a pass, measured from its last restart.
class passDeadline {
 public:
  virtual ~passDeadline() = default;
  // From the pass: the full limit again from now.
  virtual void Restart() = 0;
  // From the watchdog: blocks until the limit has passed (true), or the
  // token stops or Interrupt is called (false).
  virtual bool Wait(std::stop_token stop) = 0;
  // Ends Wait for good.
  virtual void Interrupt() = 0;
};

// Makes the deadline of one pass for a limit in milliseconds (above 0).
using deadlineFactory = std::function<std::unique_ptr<passDeadline>(std::int32_t limitMs)>;
// On the steady clock.
deadlineFactory SteadyDeadlines();

class watchdog {
 public:
  // Without a deadline only a cancellation is watched.
  watchdog(ng::MemoryContext& run, timeoutSignal& timeout, std::stop_token cancel,
           std::unique_ptr<passDeadline> deadline);
  // Done, and the task joined.
  ~watchdog();
  watchdog(const watchdog&) = delete;
  watchdog& operator=(const watchdog&) = delete;

  // The full limit again from now; nothing without a deadline.
  void Restart();

 private:
  void watch(std::stop_token cancel);

  ng::MemoryContext& run_;
  timeoutSignal& timeout_;
  std::unique_ptr<passDeadline> deadline_;
  // Wakes a watchdog without deadline when the pass is done.
  std::mutex mutex_;
  std::condition_variable_any done_;
  bool finished_ = false;
  std::jthread task_;
};

}  // namespace ui
