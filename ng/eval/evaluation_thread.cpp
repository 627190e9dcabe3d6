#include "ng/eval/evaluation_thread.h"

#include <pthread.h>

#include <cerrno>
#include <system_error>

namespace ng {

namespace {

struct Job {
  const std::function<void()>* fn;
  std::exception_ptr failure;
};

void* runJob(void* arg) {
  Job& job = *static_cast<Job*>(arg);
  try {
    (*job.fn)();
  } catch (...) {
    job.failure = std::current_exception();
  }
  return nullptr;
}

[[noreturn]] void fail(int code, const char* what) {
  throw std::system_error(code, std::generic_category(), what);
}

}  // namespace

void RunOnEvaluationThread(const std::function<void()>& fn, std::size_t stackSize) {
  pthread_attr_t attr;
  if (const int rc = pthread_attr_init(&attr); rc != 0) fail(rc, "pthread_attr_init");
  struct AttrGuard {
    pthread_attr_t* a;
    ~AttrGuard() { pthread_attr_destroy(a); }
  } guard{&attr};
  if (const int rc = pthread_attr_setstacksize(&attr, stackSize); rc != 0) {
    fail(rc, "pthread_attr_setstacksize");
  }
  Job job{&fn, nullptr};
  pthread_t thread;
  if (const int rc = pthread_create(&thread, &attr, runJob, &job); rc != 0) {
    fail(rc, "pthread_create");
  }
  if (const int rc = pthread_join(thread, nullptr); rc != 0) fail(rc, "pthread_join");
  if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace ng
