/*
 * Checks file creation, the exclusive open, the texts of system errors and the start of a copy of
 * the running program, using real files and processes. The Files fixture gives each of its tests a
 * fresh folder. What has to be seen from a second process goes through the util_probe program:
 * runProbe starts it and waits, and it answers by its exit code and by files in that folder, which
 * the test then reads back. The expected texts are glibc's English wordings.
 */
#include "util/file.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "error_text.h"
#include "util/exclusive_open.h"
#include "util/executable.h"
#include "util/system_error.h"

// POSIX leaves this declaration to the program. runProbe passes it on so that the probe gets the
// same environment as the test.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kInUse = "File is already open in this or another program";

// A file that is missing or can't be opened gives an empty string, so the comparison in the test
// fails instead of an exception ending it.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the data is in the file before the
// next call looks at it.
void writeFile(const fs::path& p, const std::string& data) {
  std::ofstream(p, std::ios::binary) << data;
}

using utiltest::message;

// The probe is looked for in the folder of the test binary, so the two must be placed together.
// The string is static, which keeps the returned reference valid between calls.
const std::string& probe() {
  static const std::string path = util::ExecutableDir() + "/util_probe";
  return path;
}

// Runs the probe to its end; its exit code, or -1.
int runProbe(std::vector<std::string> args) {
  // args is this function's own copy, so it can be changed and can lend out writable pointers.
  args.insert(args.begin(), probe());
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not change from here until the spawn
  // is done.
  for (auto& a : args) argv.push_back(a.data());
  // posix_spawn finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, probe().c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  // A signal can interrupt the wait. Without another try, status would still hold its initial 0,
  // which reads as exit code 0.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A probe ended by a signal has no exit code. It gives -1, which no exit code can equal, as
  // those run from 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter separates the tests of one process and the process id separates test programs
    // that run at the same time, so no two share a folder.
    static std::atomic<int> n{0};
    dir_ = fs::temp_directory_path() /
           ("util_files_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST(Executable, PathAndFolderOfTheRunningProgram) {
  // This ties the test to the name of its own binary: a renamed test program fails here.
  EXPECT_EQ(fs::path(util::ExecutablePath()).filename(), "test_util");
  EXPECT_TRUE(fs::path(util::ExecutablePath()).is_absolute());
  EXPECT_EQ(util::ExecutableDir(), fs::path(util::ExecutablePath()).parent_path().string());
}

TEST_F(Files, CreateLeavesExistingContentAlone) {
  const std::string p = path("doc.vexil");
  EXPECT_EQ(util::Create(p), nullptr);
  EXPECT_TRUE(fs::exists(p));
  EXPECT_EQ(fs::file_size(p), 0u);
  // An open that truncates would pass the checks on the new, empty file. Only a second Create on a
  // file with content shows the difference.
  writeFile(p, "content");
  EXPECT_EQ(util::Create(p), nullptr);
  EXPECT_EQ(readFile(p), "content");

  EXPECT_EQ(message(util::Create(path("missing/doc.vexil"))),
            "open " + path("missing/doc.vexil") + ": No such file or directory");
  // The lengths are given because the text holds a zero byte: 3 + 1 + 6 = 10 for the name, and 5 +
  // 10 + 2 + 16 = 33 for the message. Without them both strings would end at "doc".
  EXPECT_EQ(message(util::Create(std::string("doc\0.vexil", 10))),
            std::string("open doc\0.vexil: Invalid argument", 33));
}

TEST_F(Files, ExclusiveOpenNeedsAnExistingFile) {
  const std::string p = path("doc.vexil");
  auto [missing, err] = util::ExclusiveOpen(p);
  EXPECT_EQ(message(err), "No such file or directory");
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_FALSE(fs::exists(p)) << "a failed open creates nothing";

  ASSERT_EQ(util::Create(p), nullptr);
  auto [file, err2] = util::ExclusiveOpen(p);
  ASSERT_EQ(err2, nullptr);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Name(), p);
  EXPECT_EQ(file.Close(), nullptr);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Close(), nullptr) << "closing twice is harmless";
}

TEST_F(Files, SecondOpenInThisProcessFailsUntilTheFirstCloses) {
  const std::string p = path("doc.vexil");
  ASSERT_EQ(util::Create(p), nullptr);
  {
    // The block sets the lifetimes: moved takes over the open file from first, and its end at the
    // closing brace is what releases the lock for the open that follows.
    auto first = util::ExclusiveOpen(p);
    ASSERT_EQ(first.err, nullptr);
    auto second = util::ExclusiveOpen(p);
    EXPECT_EQ(message(second.err), kInUse);

    util::File moved = std::move(first.value);
    EXPECT_EQ(message(util::ExclusiveOpen(p).err), kInUse) << "a moved file keeps the lock";
  }
  auto again = util::ExclusiveOpen(p);
  EXPECT_EQ(again.err, nullptr) << "the lock goes with the file";
}

TEST_F(Files, SecondOpenFromAnotherProcessFails) {
  const std::string p = path("doc.vexil");
  const std::string msg = path("message.txt");
  ASSERT_EQ(util::Create(p), nullptr);
  // held has to stay alive while the probe runs, as the lock lasts only as long as the open file.
  auto held = util::ExclusiveOpen(p);
  ASSERT_EQ(held.err, nullptr);
  EXPECT_EQ(runProbe({"lock", p, msg}), 1);
  EXPECT_EQ(readFile(msg), kInUse);
  ASSERT_EQ(held.value.Close(), nullptr);
  EXPECT_EQ(runProbe({"lock", p, msg}), 0) << "the lock is gone after close";
}

TEST_F(Files, ExclusiveOpenReportsTheSystemsMessage) {
  ASSERT_EQ(util::Create(path("doc")), nullptr);
  fs::create_directory(path("folder"));
  // "doc" is a plain file, so it can't serve as a folder in "doc/inside". The bytes FF and FE
  // never occur in UTF-8, and 5000 characters exceed the 4096 bytes that Linux allows for a path.
  struct Case {
    std::string path, message;
  } cases[] = {
      {path("folder"), "Is a directory"},
      {path("doc/inside"), "Not a directory"},
      {path("\xFF\xFE.vexil"), "Invalid or incomplete multibyte or wide character"},
      {std::string(5000, 'a'), "File name too long"},
  };
  for (const auto& c : cases) EXPECT_EQ(message(util::ExclusiveOpen(c.path).err), c.message);
}

TEST(ExclusiveOpenC, MessageIsTerminatedAndCutAtACharacter) {
  char small[5];
  // The filling shows that the call itself writes the terminator: five bytes hold "No s" and the
  // zero.
  std::memset(small, 'x', sizeof small);
  EXPECT_EQ(exclusive_open("/nonexistent/doc", small, sizeof small), -1);
  EXPECT_STREQ(small, "No s");

  // With size 0 there is no room even for the terminator, so the byte must keep its value.
  char untouched = 'x';
  EXPECT_EQ(exclusive_open("/nonexistent/doc", &untouched, 0), -1);
  EXPECT_EQ(untouched, 'x');

  // Each letter takes two bytes. Beside the terminator there is room for three, and filling them
  // all would split the second letter, so only the first is kept.
  char buffer[4];
  util::WriteMessage(buffer, sizeof buffer, "αβ");
  EXPECT_STREQ(buffer, "α");
  // One byte is left beside the terminator, too few for this three-byte character, so the result
  // is empty.
  util::WriteMessage(buffer, 2, "∇");
  EXPECT_STREQ(buffer, "");
}

TEST(SystemError, TextsAreNeverEmpty) {
  EXPECT_EQ(util::SystemErrorText(ENOENT), "No such file or directory");
  // No system error has this number. Only the presence of a text is checked, as its wording is up
  // to the C library.
  EXPECT_FALSE(util::SystemErrorText(123456).empty());
  const auto err = util::MakeSystemError("start x", EACCES);
  EXPECT_EQ(err->Error(), "start x: Permission denied");
  EXPECT_EQ(std::dynamic_pointer_cast<const util::SystemError>(err)->Code(), EACCES);
}

// Splits the probe's output at the zero bytes. An empty entry is kept, so "a\0\0" gives "a" and
// "", and a tail without its zero byte is dropped.
std::vector<std::string> entries(const std::string& data) {
  std::vector<std::string> out;
  for (std::size_t start = 0, end; (end = data.find('\0', start)) != std::string::npos;
       start = end + 1) {
    out.push_back(data.substr(start, end - start));
  }
  return out;
}

// The probe holds a document open, starts a further copy of itself and checks
// that the copy was reaped; the copy records what it was given.
TEST_F(Files, RunSelfStartsACopyWithExactlyTheArguments) {
  const std::string out = path("args.bin"), lock = path("held.vexil");
  ASSERT_EQ(util::Create(lock), nullptr);
  // A shell would split, unquote, expand or drop these, so they arrive unchanged only if none
  // takes part in the start.
  const std::vector<std::string> given = {"with space", "quote\"s", "$HOME; echo x", "", "αβ"};
  std::vector<std::string> args = {"spawn", out, lock};
  args.insert(args.end(), given.begin(), given.end());
  // The probe waits for args.bin, and the copy puts that file in place by a rename, so it is
  // complete when it is read below.
  EXPECT_EQ(runProbe(args), 0) << "exit 3: a zombie was left; 4: the copy did not end";

  std::vector<std::string> want = {probe(), "args", out};
  want.insert(want.end(), given.begin(), given.end());
  std::vector<std::string> got, fds;
  // No given argument starts with "fd:", so the prefix cleanly separates the descriptor targets
  // from the arguments.
  for (const auto& e : entries(readFile(out))) (e.starts_with("fd:") ? fds : got).push_back(e);
  EXPECT_EQ(got, want);
  for (const auto& fd : fds) EXPECT_NE(fd, "fd:" + lock) << "the copy inherited the document";
}

}  // namespace
