#include "util/run_self.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "util/executable.h"
#include "util/system_error.h"

extern char** environ;

namespace util {

namespace {

// Owns the spawn attributes: a started copy begins like a fresh start, with
// no signal blocked and every signal at its default action, and with no
// descriptor but the three standard ones, so that no document lock or other
// open file of this process reaches it.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawnattr_init(&attr_);
    posix_spawn_file_actions_init(&actions_);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &all);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  const posix_spawnattr_t* attr() const { return &attr_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawnattr_t attr_;
  posix_spawn_file_actions_t actions_;
};

// Waits for the child in the background, so that it is reaped whenever it ends.
void reapLater(pid_t pid) {
  try {
    std::thread([pid] {
      int status;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: reap now if it has ended already; otherwise it is
    // reaped by the system when this process exits.
    int status;
    waitpid(pid, &status, WNOHANG);
  }
}

}  // namespace

Err RunSelf(const std::vector<std::string>& arguments) {
  const std::string& self = ExecutablePath();
  for (const auto& a : arguments) {
    // A zero byte would end the argument early and change what the copy is told.
    if (a.find('\0') != std::string::npos) return MakeSystemError("start " + self, EINVAL);
  }
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(self.c_str()));
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const SpawnSetup setup;
  pid_t pid;
  const int code =
      posix_spawn(&pid, self.c_str(), setup.actions(), setup.attr(), argv.data(), environ);
  if (code != 0) return MakeSystemError("start " + self, code);
  reapLater(pid);
  return nullptr;
}

}  // namespace util
