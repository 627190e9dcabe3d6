#include "qt/interrupt.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>

#include "qt/gui_tasks.h"
#include "qt/toolkit.h"
#include "util/panic.h"
#include "util/system_error.h"

namespace qt {

namespace {

static_assert(std::atomic<int>::is_always_lock_free);

// The write end of the wake-up pipe, -1 while nobody listens. The signal
// handler reads it, so it is a lock-free atomic.
std::atomic<int> wakeFd{-1};

extern "C" void onInterruptSignal(int) {
  const int saved = errno;
  const int fd = wakeFd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(fd, &byte, 1);  // non-blocking: never waits
  }
  errno = saved;
}

struct watcher {
  int pipe[2] = {-1, -1};
  int stopFd = -1;
  struct sigaction previous {};
  std::thread thread;
  bool running = false;
};

watcher& theWatcher() {
  static watcher& w = *new watcher;  // never destroyed: its thread is joined by Dispose
  return w;
}

void watchInterrupts(int interruptFd, int stopFd) {
  pollfd fds[2] = {{interruptFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;  // stopping wins over a late interrupt
    if (fds[0].revents) {
      handleInterrupt();
      return;
    }
  }
}

void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

void handleInterrupt() {
  std::fputs("Interrupt signal received, exiting event loop...\n", stderr);
  std::fflush(stderr);
  Schedule([] { Exit(0); });
}

void startInterruptWatcher() {
  watcher& w = theWatcher();
  if (w.running) return;
  if (pipe2(w.pipe, O_CLOEXEC | O_NONBLOCK) != 0) util::Panic(util::SystemErrorText(errno));
  w.stopFd = eventfd(0, EFD_CLOEXEC);
  if (w.stopFd < 0) util::Panic(util::SystemErrorText(errno));
  w.thread = std::thread(watchInterrupts, w.pipe[0], w.stopFd);
  wakeFd.store(w.pipe[1]);

  struct sigaction action {};
  action.sa_handler = onInterruptSignal;
  sigemptyset(&action.sa_mask);
  // One delivery only: the next interrupt has the default effect, so a
  // program that does not manage to quit can still be stopped.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, &w.previous);
  w.running = true;
}

void stopInterruptWatcher() {
  watcher& w = theWatcher();
  if (!w.running) return;
  sigaction(SIGINT, &w.previous, nullptr);
  wakeFd.store(-1);
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(w.stopFd, &one, sizeof one);
  w.thread.join();
  closeFd(w.pipe[0]);
  closeFd(w.pipe[1]);
  closeFd(w.stopFd);
  w.running = false;
}

}  // namespace qt
