/*
 * A locked queue passes tasks from posting threads to the thread in RunUntil or Drain. Tasks run
 * outside the lock, so they may post more themselves.
 */
#include "task_loop.h"

#include "util/panic.h"

namespace sheet_eval {

taskLoop::taskLoop() {
  loop_.appendTask = [this](rx::Task t) { post(std::move(t)); };
  loop_.insertTimer = [](std::int32_t, rx::Task) -> rx::TimerId { util::Panic("invalid usage"); };
  loop_.removeTimer = [](rx::TimerId) {};
}

void taskLoop::post(rx::Task t) {
  {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(t));
  }
  posted_.notify_one();
}

void taskLoop::RunUntil(const std::function<bool()>& done) {
  while (!done()) {
    rx::Task t;
    {
      std::unique_lock lock(mutex_);
      // The predicate catches tasks queued before the wait and ignores spurious wakeups; done is
      // checked again only after a task.
      posted_.wait(lock, [&] { return !tasks_.empty(); });
      t = std::move(tasks_.front());
      tasks_.pop_front();
    }
    t();
  }
}

void taskLoop::Drain() {
  for (;;) {
    rx::Task t;
    {
      const std::lock_guard lock(mutex_);
      if (tasks_.empty()) return;
      t = std::move(tasks_.front());
      tasks_.pop_front();
    }
    t();
  }
}

}  // namespace sheet_eval
