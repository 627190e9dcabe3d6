#include "bridge/paint_workers.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace varnel {

namespace {

// Kept for the life of the process: painting offers work once per
// polyline, far too often to start threads each time.
class Workers {
 public:
  explicit Workers(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { loop(); });
  }
  ~Workers() {
    {
      const std::lock_guard lock(m_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  int size() const { return static_cast<int>(threads_.size()) + 1; }

  void offer(std::shared_ptr<const std::function<void()>> work) {
    {
      const std::lock_guard lock(m_);
      work_ = std::move(work);
      ++generation_;
    }
    wake_.notify_all();
  }

 private:
  void loop() {
    std::uint64_t seen = 0;
    for (;;) {
      std::shared_ptr<const std::function<void()>> work;
      {
        std::unique_lock lock(m_);
        wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
        if (stop_) return;
        // Only the latest offer: an earlier one was finished by its caller.
        seen = generation_;
        work = work_;
      }
      if (work) (*work)();
    }
  }

  std::mutex m_;
  std::condition_variable wake_;
  std::vector<std::thread> threads_;
  std::shared_ptr<const std::function<void()>> work_;
  std::uint64_t generation_ = 0;
  bool stop_ = false;
};

Workers& workers() {
  static Workers w(std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8) - 1);
  return w;
}

}  // namespace

int paintWorkerCount() {
  return workers().size();
}

void offerToPaintWorkers(std::shared_ptr<const std::function<void()>> work) {
  if (paintWorkerCount() > 1) workers().offer(std::move(work));
}

}  // namespace varnel
