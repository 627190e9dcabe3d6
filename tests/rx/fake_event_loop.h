#pragma once
// A deterministic event loop on virtual time for stream tests: tasks run in
// posting order, timers repeat every interval until removed, and time moves
// only when the test advances it. appendTask may be called from any thread;
// everything else belongs to the test's own thread.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "rx/event_loop.h"

namespace rxtest {

class FakeEventLoop {
 public:
  FakeEventLoop() {
    loop_.appendTask = [this](rx::Task t) { post(std::move(t)); };
    loop_.insertTimer = [this](std::int32_t ms, rx::Task f) { return insert(ms, std::move(f)); };
    loop_.removeTimer = [this](rx::TimerId id) { remove(id); };
  }
  FakeEventLoop(const FakeEventLoop&) = delete;
  FakeEventLoop& operator=(const FakeEventLoop&) = delete;

  const rx::EventLoop* get() const { return &loop_; }

  std::int64_t Now() const { return now_; }

  // Runs queued tasks, those they post included, until none is left.
  void RunTasks() {
    while (auto t = pop()) (*t)();
  }

  // Moves virtual time forward, firing the timers that fall due in order of
  // their due time (ties in the order they were armed), tasks in between.
  void Advance(std::int64_t ms) { AdvanceTo(now_ + ms); }

  void AdvanceTo(std::int64_t target) {
    RunTasks();
    for (;;) {
      auto it = timers_.begin();
      if (it == timers_.end() || std::get<0>(it->first) > target) break;
      auto [due, armed, id] = it->first;
      std::shared_ptr<timer> t = it->second;
      timers_.erase(it);
      now_ = due;
      // Re-armed before the call, so that the handler may remove it; the
      // handler is kept alive by t while it runs.
      timers_.emplace(key{due + std::max<std::int64_t>(t->interval, 1), ++armed_, id}, t);
      t->fire();
      RunTasks();
    }
    now_ = target;
  }

  // Blocks until some thread has posted a task, then runs the queue. A
  // generous limit keeps a broken test from hanging; it is not a timing.
  void WaitAndRunTasks() {
    {
      std::unique_lock lock(mutex_);
      if (!posted_.wait_for(lock, std::chrono::seconds(30), [this] { return !tasks_.empty(); }))
        throw std::runtime_error("no task was posted");
    }
    RunTasks();
  }

  std::size_t TimerCount() const { return timers_.size(); }
  std::size_t PendingTasks() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
  }

  // Every id handed to removeTimer, in call order.
  const std::vector<rx::TimerId>& Removed() const { return removed_; }
  // Every id insertTimer returned, with its delay, in call order.
  const std::vector<std::pair<rx::TimerId, std::int32_t>>& Inserted() const { return inserted_; }

 private:
  struct timer {
    std::int32_t interval;
    rx::Task fire;
  };
  using key = std::tuple<std::int64_t, std::uint64_t, rx::TimerId>;  // due, armed, id

  void post(rx::Task t) {
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(t));
    }
    posted_.notify_all();
  }

  std::unique_ptr<rx::Task> pop() {
    std::lock_guard lock(mutex_);
    if (tasks_.empty()) return nullptr;
    auto t = std::make_unique<rx::Task>(std::move(tasks_.front()));
    tasks_.pop_front();
    return t;
  }

  rx::TimerId insert(std::int32_t ms, rx::Task f) {
    rx::TimerId id = ++lastId_;
    timers_.emplace(key{now_ + std::max<std::int32_t>(ms, 0), ++armed_, id},
                    std::make_shared<timer>(timer{ms, std::move(f)}));
    inserted_.emplace_back(id, ms);
    return id;
  }

  void remove(rx::TimerId id) {
    removed_.push_back(id);
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (std::get<2>(it->first) == id) {
        timers_.erase(it);
        return;
      }
    }
  }

  rx::EventLoop loop_;
  std::int64_t now_ = 0;
  std::uint64_t armed_ = 0;
  rx::TimerId lastId_ = 1000;
  std::map<key, std::shared_ptr<timer>> timers_;
  std::vector<rx::TimerId> removed_;
  std::vector<std::pair<rx::TimerId, std::int32_t>> inserted_;

  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<rx::Task> tasks_;
};

}  // namespace rxtest
