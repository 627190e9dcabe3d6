/*
 * Runs one thread per watchdog that waits for a deadline, a cancellation or the end of the pass,
 * and invalidates the run in the first two cases. The destructor sets the end mark, wakes
 * whichever wait is in use and joins, so the run and the time-out signal must outlive the
 * watchdog.
 */
#include "ui/eval/watchdog.h"

namespace ui {

namespace {

class steadyDeadline final : public passDeadline {
 public:
  explicit steadyDeadline(std::int32_t limitMs) : limit_(limitMs) { Restart(); }

  void Restart() override {
    {
      const std::lock_guard lock(mutex_);
      due_ = std::chrono::steady_clock::now() + limit_;
    }
    changed_.notify_all();
  }

  bool Wait(std::stop_token stop) override {
    std::unique_lock lock(mutex_);
    for (;;) {
      // Tested before the clock, so an interruption wins over a limit that has also passed.
      if (interrupted_ || stop.stop_requested()) return false;
      const auto due = due_;
      if (std::chrono::steady_clock::now() >= due) return true;
      // Woken early by a restart (a later due time), an interruption or
      // the token.
      changed_.wait_until(lock, stop, due, [&] { return interrupted_ || due_ != due; });
    }
  }

  void Interrupt() override {
    {
      const std::lock_guard lock(mutex_);
      interrupted_ = true;
    }
    changed_.notify_all();
  }

 private:
  const std::chrono::milliseconds limit_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::chrono::steady_clock::time_point due_;
  bool interrupted_ = false;
};

}  // namespace

deadlineFactory SteadyDeadlines() {
  return [](std::int32_t limitMs) { return std::make_unique<steadyDeadline>(limitMs); };
}

watchdog::watchdog(ng::MemoryContext& run, timeoutSignal& timeout, std::stop_token cancel,
                   std::unique_ptr<passDeadline> deadline)
    : run_(run), timeout_(timeout), deadline_(std::move(deadline)) {
  // Started in the body, once the members are initialised, since watch may use deadline_, mutex_
  // and finished_ at once.
  task_ = std::jthread([this, cancel = std::move(cancel)] { watch(cancel); });
}

watchdog::~watchdog() {
  {
    const std::lock_guard lock(mutex_);
    finished_ = true;
  }
  done_.notify_all();
  if (deadline_) deadline_->Interrupt();
  task_.join();
}

void watchdog::Restart() {
  if (deadline_) deadline_->Restart();
}

void watchdog::watch(std::stop_token cancel) {
  if (deadline_) {
    if (deadline_->Wait(cancel)) {
      // The signal first: whoever sees the run cancelled must find it closed.
      timeout_.Close();
      run_.Invalidate();
      return;
    }
  } else {
    std::unique_lock lock(mutex_);
    done_.wait(lock, cancel, [&] { return finished_; });
  }
  // Reached when the pass ends or is cancelled; the token tells the two apart.
  if (cancel.stop_requested()) run_.Invalidate();
}

}  // namespace ui
