// A program that the crash-record tests start as another process, with its
// cache folder in the environment.
//
//   crash_probe start   sets the records up, writes "started" and ends
//   crash_probe panic   then stops on a programming error in a callback
//   crash_probe signal  then stops on SIGSEGV
//   crash_probe throw   then lets an exception reach std::terminate
//   crash_probe info    then writes one crash-information record
//   crash_probe threads-signal  then starts named threads and writes a line
//                       "thread <id> <name>" for each, and for itself, and
//                       "threads <n>" with all threads of the process; one
//                       of them then stops on SIGSEGV
//   crash_probe threads-panic   the same, stopping on a programming error
//
// Of those threads, one blocks every signal, one waits on a lock that the
// main thread holds, one allocates all the time and six are stuck in the
// kernel (each waits for a child that shares its memory), which keeps
// signals from reaching them.

#include <dirent.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "qt/callback_entry.h"
#include "qt/callback_registry.h"
#include "ui/eval/eval.h"
#include "ui/expr/expr_text.h"
#include "ui/shell/crash_records.h"
#include "util/panic.h"

namespace {

[[noreturn]] void failInCallback() {
  const qt::Registration r = qt::makeCallback([] { util::Panic("invalid usage"); });
  callback_caller_impl(r.id);
  std::_Exit(0);
}

// The compiler knows where this ends.
#pragma GCC diagnostic ignored "-Wterminate"
void throwThroughNoexcept() noexcept {
  throw std::runtime_error("no one catches this");
}

// ---- The threads of threads-signal and threads-panic ----

constexpr int kStuckThreads = 6;
std::mutex heldByMain;
std::atomic<int> threadsUp{0};
std::atomic<int> childrenWaiting{0};
char childStacks[kStuckThreads][64 * 1024];

struct NamedThread {
  std::string name;
  std::atomic<pid_t> tid{0};
};

void nameThisThread(NamedThread& t) {
  pthread_setname_np(pthread_self(), t.name.c_str());
  t.tid = gettid();
  ++threadsUp;
}

// The child shares its parent's memory but has a stack of its own; raw
// system calls only. It ends with its parent thread, at the latest after
// 20 s.
__attribute__((no_sanitize_address)) int waitingChild(void*) {
  syscall(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
  ++childrenWaiting;
  const timespec wait{20, 0};
  syscall(SYS_nanosleep, &wait, nullptr);
  syscall(SYS_exit, 0);
  return 0;
}

void runStuck(NamedThread& t, int index) {
  nameThisThread(t);
  // The parent of a child that shares its memory and was started with
  // CLONE_VFORK waits in the kernel until the child ends, and only fatal
  // signals wake it.
  clone(waitingChild, childStacks[index] + sizeof childStacks[index], CLONE_VM | CLONE_VFORK,
        nullptr);
}

int countThreads() {
  int n = 0;
  DIR* dir = opendir("/proc/self/task");
  while (dirent* entry = readdir(dir)) n += entry->d_name[0] != '.';
  closedir(dir);
  return n;
}

[[noreturn]] void crashWithThreads(bool panic) {
  std::vector<NamedThread> named(4 + kStuckThreads);
  named[0].name = "probe-failing";
  named[1].name = "probe-blocked";
  named[2].name = "probe-waiter";
  named[3].name = "probe-alloc";
  for (int i = 0; i < kStuckThreads; ++i) named[4 + i].name = "probe-stuck-" + std::to_string(i + 1);
  heldByMain.lock();
  std::thread([&] {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    nameThisThread(named[1]);
    for (;;) pause();
  }).detach();
  std::thread([&] {
    nameThisThread(named[2]);
    heldByMain.lock();
  }).detach();
  std::thread([&] {
    nameThisThread(named[3]);
    for (std::size_t i = 0;; ++i) {
      void* volatile p = std::malloc(16 + i % 4096);
      std::free(p);
    }
  }).detach();
  for (int i = 0; i < kStuckThreads; ++i) {
    std::thread([&named, i] { runStuck(named[4 + i], i); }).detach();
  }
  std::thread failing([&] {
    nameThisThread(named[0]);
    while (threadsUp < static_cast<int>(named.size()) || childrenWaiting < kStuckThreads) {
      sched_yield();
    }
    // The waiter is waiting by now, most likely.
    usleep(50'000);
    std::printf("thread %d crash_probe\n", static_cast<int>(getpid()));
    for (const NamedThread& t : named) std::printf("thread %d %s\n", static_cast<int>(t.tid), t.name.c_str());
    std::printf("threads %d\n", countThreads());
    std::fflush(stdout);
    if (panic) failInCallback();
    // A store to an address that no mapping holds.
    volatile std::uintptr_t nowhere = 16;
    *reinterpret_cast<volatile int*>(nowhere) = 1;
  });
  failing.join();
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  ui::SetupCrashRecords();
  std::printf("started %d\n", ui::CrashInfoFile() >= 0 ? 1 : 0);
  std::fflush(stdout);
  if (command == "panic") failInCallback();
  if (command == "signal") raise(SIGSEGV);
  if (command == "throw") throwThroughNoexcept();
  if (command == "threads-signal") crashWithThreads(false);
  if (command == "threads-panic") crashWithThreads(true);
  if (command == "info") {
    ui::writeCrashInfo(ui::ParseExpr("(+ x 1)").value,
                       std::make_exception_ptr(util::ProgrammingError("assertion failed")));
  }
  return 0;
}
