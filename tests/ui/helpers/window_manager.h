#pragma once
// openbox on the virtual X display for as long as the object lives, for the
// screen tests that need a real window manager (frames, placement, the
// title bar's buttons).

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace uitest {

class WindowManager {
 public:
  WindowManager() {
    char name[] = "openbox";
    char* argv[] = {name, nullptr};
    if (posix_spawnp(&pid_, name, nullptr, nullptr, argv, environ) != 0) pid_ = -1;
    // It has taken the display once it names itself on the root window.
    for (int i = 0; pid_ > 0 && !running_ && i < 100; ++i) {
      running_ = std::system(
                     "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0;
      if (!running_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~WindowManager() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool started() const { return pid_ > 0; }
  bool running() const { return running_; }

 private:
  pid_t pid_ = -1;
  bool running_ = false;
};

}  // namespace uitest
