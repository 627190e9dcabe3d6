#pragma once
// The event loop of sheet-eval: a queue of tasks run on the thread that
// waits for them, standing in for the toolkit's loop. Tasks may be posted
// from any thread; sheet-eval needs no timers.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "rx/event_loop.h"

namespace sheet_eval {

class taskLoop {
 public:
  taskLoop();
  taskLoop(const taskLoop&) = delete;
  taskLoop& operator=(const taskLoop&) = delete;

  const rx::EventLoop* get() const { return &loop_; }

  // Runs tasks as they come until done() holds after one of them.
  void RunUntil(const std::function<bool()>& done);
  // Runs the tasks already queued, and those they post.
  void Drain();

 private:
  void post(rx::Task t);

  rx::EventLoop loop_;
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<rx::Task> tasks_;
};

}  // namespace sheet_eval
