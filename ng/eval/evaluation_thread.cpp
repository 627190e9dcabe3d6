#include "ng/eval/evaluation_thread.h"

#include <pthread.h>
#include <sys/mman.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <vector>

namespace ng {

namespace {

[[noreturn]] void fail(int code, const char* what) {
  throw std::system_error(code, std::generic_category(), what);
}

// Every keystroke starts an evaluation, and starting a thread with a stack
// of hundreds of MiB costs about a millisecond (mapping the stack, its page
// faults, unmapping it and flushing the other cores' address translations),
// more than most evaluations themselves. So the evaluation threads are kept:
// a finished thread waits for the next function, and a few idle ones are
// kept for the callers that evaluate at the same time.
class Worker {
 public:
  explicit Worker(std::size_t stackSize) : stackSize_(stackSize) {}

  // Starts the thread; the worker then owns itself and is deleted when the
  // thread ends.
  void Start() {
    pthread_attr_t attr;
    if (const int rc = pthread_attr_init(&attr); rc != 0) fail(rc, "pthread_attr_init");
    struct AttrGuard {
      pthread_attr_t* a;
      ~AttrGuard() { pthread_attr_destroy(a); }
    } guard{&attr};
    if (const int rc = pthread_attr_setstacksize(&attr, stackSize_); rc != 0) {
      fail(rc, "pthread_attr_setstacksize");
    }
    if (const int rc = pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED); rc != 0) {
      fail(rc, "pthread_attr_setdetachstate");
    }
    pthread_t thread;
    if (const int rc = pthread_create(&thread, &attr, &Worker::main, this); rc != 0) {
      fail(rc, "pthread_create");
    }
  }

  std::size_t StackSize() const { return stackSize_; }

  // Runs fn on the thread and waits for it; rethrows what it threw.
  void Run(const std::function<void()>& fn) {
    std::exception_ptr failure;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      job_ = &fn;
      done_ = false;
      wake_.notify_one();
      finished_.wait(lock, [&] { return done_; });
      failure = std::exchange(failure_, nullptr);
    }
    if (failure) std::rethrow_exception(failure);
  }

  // Lets the thread end; the worker must not be used afterwards.
  void Quit() {
    const std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    wake_.notify_one();
  }

 private:
  static void* main(void* arg) {
    Worker* self = static_cast<Worker*>(arg);
    self->loop();
    delete self;
    return nullptr;
  }

  void loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return quit_ || job_ != nullptr; });
      if (quit_) return;
      const std::function<void()>* fn = std::exchange(job_, nullptr);
      lock.unlock();
      std::exception_ptr failure;
      try {
        (*fn)();
      } catch (...) {
        failure = std::current_exception();
      }
      releaseDeepStack();
      lock.lock();
      failure_ = std::move(failure);
      done_ = true;
      finished_.notify_one();
    }
  }

  // Gives the pages of the stack below its first few MiB back to the system,
  // so that one deeply nested evaluation does not keep its memory for the
  // life of the thread. Untouched pages cost nothing here.
  void releaseDeepStack() {
    if (!stackLow_) {
      pthread_attr_t attr;
      if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
      void* low = nullptr;
      std::size_t size = 0;
      pthread_attr_getstack(&attr, &low, &size);
      pthread_attr_destroy(&attr);
      if (size <= kKeptStack) return;
      stackLow_ = static_cast<char*>(low);
      deepSize_ = size - kKeptStack;
    }
    madvise(stackLow_, deepSize_, MADV_DONTNEED);
  }

  static constexpr std::size_t kKeptStack = std::size_t{8} << 20;

  const std::size_t stackSize_;
  char* stackLow_ = nullptr;
  std::size_t deepSize_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  const std::function<void()>* job_ = nullptr;
  bool done_ = false;
  bool quit_ = false;
  std::exception_ptr failure_;
};

class Workers {
 public:
  Worker* Take(std::size_t stackSize) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      for (auto it = idle_.begin(); it != idle_.end(); ++it) {
        if ((*it)->StackSize() == stackSize) {
          Worker* w = *it;
          idle_.erase(it);
          return w;
        }
      }
    }
    auto* w = new Worker(stackSize);
    try {
      w->Start();
    } catch (...) {
      delete w;
      throw;
    }
    return w;
  }

  void Give(Worker* w) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (idle_.size() < kKeptIdle) {
        idle_.push_back(w);
        return;
      }
    }
    w->Quit();
  }

 private:
  static constexpr std::size_t kKeptIdle = 4;
  std::mutex mutex_;
  std::vector<Worker*> idle_;
};

Workers* pool = nullptr;

// A child of fork has none of the parent's threads: it starts with no idle
// workers (the parent's records are left to it unused).
void forgetWorkersInChild() { pool = new Workers; }

Workers& workers() {
  // Never destroyed: idle threads wait on it until the process ends.
  static const bool made = [] {
    pool = new Workers;
    pthread_atfork(nullptr, nullptr, &forgetWorkersInChild);
    return true;
  }();
  (void)made;
  return *pool;
}

}  // namespace

void RunOnEvaluationThread(const std::function<void()>& fn, std::size_t stackSize) {
  Workers& pool = workers();
  Worker* w = pool.Take(stackSize);
  struct Back {
    Workers& pool;
    Worker* w;
    ~Back() { pool.Give(w); }
  } back{pool, w};
  w->Run(fn);
}

}  // namespace ng
