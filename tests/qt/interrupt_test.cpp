// The interrupt signal ends the event loop once; a second one, while the
// program fails to quit, ends the process.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

const char kLine[] = "Interrupt signal received, exiting event loop...\n";

// A harness process with its standard output and error in pipes and a pipe
// on which it says that its loop runs.
class Harness {
 public:
  explicit Harness(const std::string& mode) {
    int ready[2], out[2], err[2];
    EXPECT_EQ(pipe2(ready, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);  // dup2 clears close-on-exec
    // A runtime folder of its own, or the toolkit complains on standard
    // error that there is none.
    char folder[] = "/tmp/qt_interrupt_XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    runtimeDir_ = folder;
    std::vector<std::string> env{"XDG_RUNTIME_DIR=" + runtimeDir_};
    for (char** e = environ; *e; ++e) {
      if (std::string(*e).rfind("XDG_RUNTIME_DIR=", 0) != 0) env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string program = INTERRUPT_HARNESS;
    std::string modeArg = mode, fdArg = "3";
    char* argv[] = {const_cast<char*>(program.c_str()), modeArg.data(), fdArg.data(), nullptr};
    EXPECT_EQ(posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    close(out[1]);
    close(err[1]);
    ready_ = ready[0];
    out_ = out[0];
    err_ = err[0];
  }

  ~Harness() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(ready_);
    close(out_);
    close(err_);
    std::error_code ec;
    std::filesystem::remove_all(runtimeDir_, ec);
  }

  // Waits until the harness's loop runs.
  bool WaitReady() {
    char byte;
    return waitReadable(ready_) && read(ready_, &byte, 1) == 1;
  }

  void Interrupt() { kill(pid_, SIGINT); }

  // Reads standard error until it holds `text`.
  bool WaitForError(const std::string& text) {
    while (err.find(text) == std::string::npos) {
      if (!waitReadable(err_) || !readSome(err_, err)) return false;
    }
    return true;
  }

  // Waits for the end and reads what is left of both streams.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    while (readSome(out_, out)) {
    }
    while (readSome(err_, err)) {
    }
    return status;
  }

  std::string out, err;

 private:
  static bool waitReadable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 30000) == 1;  // a limit against hanging, not a timing
  }
  static bool readSome(int fd, std::string& into) {
    char buf[512];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    into.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  std::string runtimeDir_;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int ready_ = -1, out_ = -1, err_ = -1;
};

TEST(Interrupt, EndsTheEventLoopWithCodeZero) {
  Harness h("quit");
  ASSERT_TRUE(h.WaitReady());
  h.Interrupt();
  const int status = h.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << h.err;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(h.err, kLine);
  EXPECT_EQ(h.out, "");
}

TEST(Interrupt, SecondInterruptEndsAHeldProgram) {
  Harness h("hold");
  ASSERT_TRUE(h.WaitReady());
  h.Interrupt();
  ASSERT_TRUE(h.WaitForError(kLine));  // the watcher handled the first one
  h.Interrupt();
  const int status = h.Wait();
  ASSERT_TRUE(WIFSIGNALED(status)) << h.err;
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_EQ(h.err, kLine);
  EXPECT_EQ(h.out, "");
}

}  // namespace
