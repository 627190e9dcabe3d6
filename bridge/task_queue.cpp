// Tasks posted to the GUI thread from any thread.

#include "bridge/task_queue.h"

#include <QMetaType>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

using namespace varnel;

namespace {

// Published once, after the posts made before start-up have gone in;
// read by every thread that schedules.
std::atomic<TaskQueueInterface*> queue{nullptr};

// Posts made before the queue exists (the program's interrupt watcher
// starts before the toolkit does), and the lock that orders them against
// the publication.
std::mutex earlyMutex;
std::vector<std::pair<callback_t, uint64_t>> earlyPosts;

}  // namespace

namespace varnel {

void startTaskQueue() {
  qRegisterMetaType<callback_t>("callback_t");
  auto* q = new TaskQueueInterface;
  QObject::connect(q, &TaskQueueInterface::QueueCallback, q, &TaskQueueInterface::__InvokeCallback,
                   Qt::QueuedConnection);
  std::lock_guard lock(earlyMutex);
  for (const auto& [cb, payload] : earlyPosts) emit q->QueueCallback(cb, payload);
  earlyPosts.clear();
  earlyPosts.shrink_to_fit();
  queue.store(q, std::memory_order_release);
}

}  // namespace varnel

void QtSchedule(callback_t callback, uint64_t payload) noexcept {
  if (!callback) return;
  TaskQueueInterface* q = queue.load(std::memory_order_acquire);
  if (!q) {
    std::lock_guard lock(earlyMutex);
    q = queue.load(std::memory_order_acquire);
    if (!q) {
      earlyPosts.emplace_back(callback, payload);
      return;
    }
  }
  emit q->QueueCallback(callback, payload);
}
