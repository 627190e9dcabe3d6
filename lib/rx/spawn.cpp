/*
 * Runs each producer on its own thread and keeps that thread in one process-wide list until it is
 * joined. Starting a task first joins those whose done flag is set, so finished threads do not
 * pile up; joinAll takes whatever remains and blocks on it. The mutex guards the list, and the
 * work itself runs outside it.
 */
#include "rx/spawn.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <list>
#include <mutex>
#include <thread>

namespace rx {

namespace {

struct task {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> done;
};

class taskRegistry {
 public:
  ~taskRegistry() { joinAll(); }

  void start(std::function<void()> work) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(mutex_);
    reapFinished();
    tasks_.push_back({std::thread([work = std::move(work), done]() mutable {
                        runGuarded(work);
                        work = nullptr;  // releases what the producer held, first
                        done->store(true, std::memory_order_release);
                      }),
                      done});
  }

  void joinAll() {
    std::list<task> all;
    {
      std::lock_guard lock(mutex_);
      all.swap(tasks_);
    }
    // Joined with the mutex released, so a producer still running can start another task; that one
    // lands in tasks_ and is not waited for here.
    for (task& t : all) t.thread.join();
  }

 private:
  // A thread boundary: a failure that escapes the producer is fatal.
  static void runGuarded(const std::function<void()>& work) {
    try {
      work();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "fatal error in a producer task: %s\n", e.what());
      std::abort();
    }
  }

  // Needs mutex_ held. A set flag means the work has already returned and been destroyed, so the
  // join is short.
  void reapFinished() {
    for (auto it = tasks_.begin(); it != tasks_.end();) {
      if (it->done->load(std::memory_order_acquire)) {
        it->thread.join();
        it = tasks_.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::mutex mutex_;
  std::list<task> tasks_;
};

taskRegistry& registry() {
  static taskRegistry r;
  return r;
}

}  // namespace

namespace detail {

void startTask(std::function<void()> work) {
  registry().start(std::move(work));
}

}  // namespace detail

void JoinTasks() {
  registry().joinAll();
}

}  // namespace rx
