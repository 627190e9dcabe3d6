// The sanitizer build's leak check as a user meets it: a program on the
// library, run by hand (no LSAN_OPTIONS) on an X display, quits with status
// 0 although the toolkit's libraries keep memory to the end; a block that
// the program itself loses, in a handler that the toolkit calls, still
// fails it with a report. Both with the runtime's fast unwinding and with
// whole stacks, which also show the toolkit's frames around the handler.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
  int status = -1;
  std::string errors;
};

// The probe with the environment of this test, less the sanitizer options
// but with leak checking on, plus the extra settings given.
Outcome runProbe(bool leak, const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.starts_with("LSAN_OPTIONS=") || entry.starts_with("ASAN_OPTIONS=")) continue;
    env.push_back(entry);
  }
  env.push_back("ASAN_OPTIONS=detect_leaks=1");
  env.insert(env.end(), extra.begin(), extra.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  char templ[] = "/tmp/leak_probe_XXXXXX";
  const int fd = mkstemp(templ);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd, 2);
  std::string program = LEAK_PROBE, mode = leak ? "leak" : "quit";
  char* argv[] = {program.data(), mode.data(), nullptr};
  pid_t pid = -1;
  Outcome out;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data()) == 0) {
    waitpid(pid, &out.status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
  close(fd);
  std::ifstream in(templ);
  std::ostringstream text;
  text << in.rdbuf();
  out.errors = text.str();
  unlink(templ);
  return out;
}

TEST(LeakReport, OnlyTheProgramsOwnLeaksFail) {
#ifndef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "not a sanitizer build";
#endif
  struct Case {
    const char* name;
    bool leak;
    std::vector<std::string> extra;
  };
  const Case cases[] = {
      {"by hand", false, {}},
      {"by hand, whole stacks", false, {"LSAN_OPTIONS=fast_unwind_on_malloc=0"}},
      {"own leak", true, {}},
      {"own leak, whole stacks", true, {"LSAN_OPTIONS=fast_unwind_on_malloc=0"}},
  };
  for (const Case& c : cases) {
    const Outcome out = runProbe(c.leak, c.extra);
    ASSERT_TRUE(WIFEXITED(out.status)) << c.name << "\n" << out.errors;
    if (c.leak) {
      EXPECT_NE(WEXITSTATUS(out.status), 0) << c.name << "\n" << out.errors;
      EXPECT_NE(out.errors.find("Direct leak of 48 byte(s) in 1 object(s)"), std::string::npos)
          << c.name << "\n" << out.errors;
    } else {
      EXPECT_EQ(WEXITSTATUS(out.status), 0) << c.name << "\n" << out.errors;
      EXPECT_EQ(out.errors.find("LeakSanitizer"), std::string::npos)
          << c.name << "\n" << out.errors;
    }
  }
}

}  // namespace
