// The crash records, from processes that stop in each of the fatal ways.

#include "ui/shell/crash_records.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <ctime>
#include <regex>

#include "ui/shell/shell_testing.h"

namespace {

using namespace shelltest;

class CrashRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = getenv("XDG_CACHE_HOME");
    if (old) saved_ = old;
    setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
  }
  void TearDown() override {
    if (saved_) {
      setenv("XDG_CACHE_HOME", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_CACHE_HOME");
    }
  }
  std::string log() const { return dir_ / "cache/Zentrivo/1.0-10_crash_log.txt"; }

  TempFolder dir_;
  std::optional<std::string> saved_;
};

TEST_F(CrashRecords, EveryFatalEndIsAppendedWithItsTrace) {
  struct Case {
    const char* command;
    int status;
    const char* report;
  } cases[] = {
      {"panic", 128 + SIGABRT, "fatal error: invalid usage\n"},
      {"signal", 128 + SIGSEGV, "fatal signal 11 (SIGSEGV)\n"},
      {"throw", 128 + SIGABRT, "terminate called: no one catches this\n"},
  };
  std::size_t before = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const time_t start = time(nullptr);
    Child child({HelperPath("crash_probe"), c.command}, true);
    const std::string out = child.readRest();
    EXPECT_EQ(child.wait(), c.status);
    EXPECT_TRUE(out.starts_with("started 1\n")) << out;
    EXPECT_NE(out.find(c.report), std::string::npos) << "standard error has it too: " << out;

    const std::string all = readFile(log());
    ASSERT_GT(all.size(), before) << "appended";
    const std::string added = all.substr(before);
    before = all.size();
    // Records of several crashes are told apart by their first line: the
    // time (UTC) and the process id before the report.
    const std::regex stamp(R"(^(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)Z pid (\d+): )");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(added, m, stamp)) << added;
    std::tm when{};
    when.tm_year = std::stoi(m[1]) - 1900;
    when.tm_mon = std::stoi(m[2]) - 1;
    when.tm_mday = std::stoi(m[3]);
    when.tm_hour = std::stoi(m[4]);
    when.tm_min = std::stoi(m[5]);
    when.tm_sec = std::stoi(m[6]);
    const time_t at = timegm(&when);
    EXPECT_GE(at, start);
    EXPECT_LE(at, time(nullptr));
    EXPECT_EQ(std::stoi(m[7]), child.pid());
    EXPECT_TRUE(added.substr(m.length()).starts_with(c.report)) << added;
    EXPECT_NE(added.find("stack trace of the failing thread"), std::string::npos);
    EXPECT_NE(added.find("#0 0x"), std::string::npos);
    EXPECT_NE(added.find("crash_probe+0x"), std::string::npos) << "frames name their file";
    EXPECT_EQ(added.find("fatal signal 6"), std::string::npos) << "one report per end";
  }
  EXPECT_EQ(permissions(log()), 0600u);
  EXPECT_EQ(permissions(dir_ / "cache/Zentrivo/1.0-10_crash_info.txt"), 0600u);
  EXPECT_EQ(permissions(dir_ / "cache/Zentrivo"), 0700u);
}

TEST_F(CrashRecords, TheEvaluationServiceWritesTheInformationFile) {
  Child child({HelperPath("crash_probe"), "info"});
  EXPECT_EQ(child.readRest(), "started 1\n");
  EXPECT_EQ(child.wait(), 0);
  EXPECT_EQ(readFile(dir_ / "cache/Zentrivo/1.0-10_crash_info.txt"),
            "(+ x 1)\nassertion failed\n\n");
}

TEST_F(CrashRecords, AnUnusableCacheFolderIsReportedAndTheProgramStarts) {
  writeFile(dir_ / "cache", "not a folder");
  Child child({HelperPath("crash_probe"), "start"}, true);
  const std::string out = child.readRest();
  EXPECT_EQ(child.wait(), 0);
  EXPECT_EQ(out, "failed to setup crash record files: create folder " + (dir_ / "cache") +
                     "/Zentrivo: Not a directory\nstarted 0\n");
}

}  // namespace
