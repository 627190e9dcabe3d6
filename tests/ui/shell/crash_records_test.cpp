// The crash records, from processes that stop in each of the fatal ways.

#include "ui/shell/crash_records.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <cstring>
#include <ctime>
#include <map>
#include <regex>
#include <sstream>

#include "ui/shell/shell_testing.h"

namespace {

using namespace shelltest;

// Points the cache folder into a temporary folder for each test, so that the probe processes write
// their records there and not into the user's own cache. The previous setting is put back
// afterwards.
class CrashRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = getenv("XDG_CACHE_HOME");
    // The text is copied because the pointer from getenv may no longer be valid after the setenv
    // below.
    if (old) saved_ = old;
    setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
  }
  void TearDown() override {
    // A variable that was not set before is removed again. Setting it to an empty text would leave
    // a different environment for later tests.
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
    // A process ended by a signal is reported as 128 plus the signal's number, so SIGABRT (6)
    // gives 134 and SIGSEGV (11) gives 139. The panic and the uncaught exception share a status
    // and differ only in their report.
    int status;
    const char* report;
  } cases[] = {
      {"panic", 128 + SIGABRT, "fatal error: invalid usage\n"},
      {"signal", 128 + SIGSEGV, "fatal signal 11 (SIGSEGV)\n"},
      {"throw", 128 + SIGABRT, "terminate called: no one catches this\n"},
  };
  // The log keeps growing over the cases. This is its length after the previous one, so the text
  // from there on is what the current case added.
  std::size_t before = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Taken before the child starts, so the time in the record must lie between this value and the
    // time read after the child has ended.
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
    // tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2. timegm reads the
    // fields as UTC, whereas mktime would shift them by the local time zone.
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
    // The report has to follow the stamp directly, with nothing between them.
    EXPECT_TRUE(added.substr(m.length()).starts_with(c.report)) << added;
    EXPECT_NE(added.find(", the failing thread:\n"), std::string::npos);
    EXPECT_NE(added.find("#0 0x"), std::string::npos);
    EXPECT_NE(added.find("crash_probe+0x"), std::string::npos) << "frames name their file";
    // The panic and the uncaught exception end in SIGABRT. If that signal were reported too, one
    // end would leave two reports.
    EXPECT_EQ(added.find("fatal signal 6"), std::string::npos) << "one report per end";
  }
  // The files can be read and written by their owner alone, and only the owner can enter the
  // folder.
  EXPECT_EQ(permissions(log()), 0600u);
  EXPECT_EQ(permissions(dir_ / "cache/Zentrivo/1.0-10_crash_info.txt"), 0600u);
  EXPECT_EQ(permissions(dir_ / "cache/Zentrivo"), 0700u);
}

// A report's traces as the crash log holds them.
struct ThreadTrace {
  std::string name;
  bool failing = false;
  // Why the trace is missing; empty when it is there.
  std::string missing;
  std::vector<std::string> frames;
};

// The counters stay at -1 when the closing line never came, so a report that was cut off fails the
// comparison with the thread count.
struct TraceReport {
  std::vector<std::pair<int, ThreadTrace>> threads;  // in the report's order
  int counted = -1;                                   // from the last line
  int milliseconds = -1;
};

// Sorts the lines of a report by their form. A heading opens a thread, the frames after it belong
// to that thread, and the closing line gives the totals. Lines of another form, such as the stamp,
// are passed over.
TraceReport readTraceReport(const std::string& text) {
  // The line 'thread 12 "probe-blocked": no trace, it blocks the trace signal' gives the id 12,
  // the name, no failing mark and the reason after the comma. The raw string needs its own
  // delimiter because the pattern itself contains a parenthesis followed by a quote.
  static const std::regex heading(R"re(thread (\d+) "([^"]*)"(, the failing thread)?:(?: no trace, (.+))?)re");
  // The file and offset after the address are optional, so a frame without a file name still
  // counts.
  static const std::regex frame(R"(#\d+ 0x[0-9a-f]+( .+\+0x[0-9a-f]+)?)");
  static const std::regex last(R"(traces of (\d+) threads written in (\d+) ms)");
  TraceReport report;
  std::istringstream lines(text);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (std::regex_match(line, m, heading)) {
      report.threads.push_back({std::stoi(m[1]), {m[2], m[3].matched, m[4], {}}});
    } else if (std::regex_match(line, m, frame)) {
      if (!report.threads.empty()) report.threads.back().second.frames.push_back(line);
    } else if (std::regex_match(line, m, last)) {
      report.counted = std::stoi(m[1]);
      report.milliseconds = std::stoi(m[2]);
    }
  }
  return report;
}

// A process whose threads block the trace signal, wait on a lock, allocate
// or are stuck in the kernel, stopping on a fault or a programming error in
// one of them: the failing thread's trace comes first, every other thread
// follows once, and the report ends within its bound of 1 s for the others,
// with a reason for each missing trace.
TEST_F(CrashRecords, TheReportTracesEveryThreadFailingOneFirst) {
  struct Case {
    const char* command;
    int status;
    const char* report;
  } cases[] = {
      {"threads-signal", 128 + SIGSEGV, "fatal signal 11 (SIGSEGV)\n"},
      {"threads-panic", 128 + SIGABRT, "fatal error: invalid usage\n"},
  };
  std::size_t before = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Child child({HelperPath("crash_probe"), c.command}, true);
    ASSERT_EQ(child.readLine(), "started 1");
    std::map<int, std::string> started;  // the probe's threads
    std::string line;
    const std::regex listed(R"(thread (\d+) (\S+))");
    std::smatch m;
    // The probe lists its threads one per line. The loop stops at the first other line and leaves
    // it in line, where the total is expected.
    for (line = child.readLine(); std::regex_match(line, m, listed); line = child.readLine()) {
      started[std::stoi(m[1])] = m[2];
    }
    ASSERT_TRUE(line.starts_with("threads ")) << line;
    const int threads = std::stoi(line.substr(8));
    const std::string err = child.readRest();
    EXPECT_EQ(child.wait(), c.status);

    const std::string all = readFile(log());
    const std::string added = all.substr(before);
    before = all.size();
    const std::size_t report = added.find(c.report);
    ASSERT_NE(report, std::string::npos) << added;
    ASSERT_NE(err.find(c.report), std::string::npos) << err;
    // The report text ends with a newline. If the first newline of the addition is that one,
    // nothing but the stamp stands before the report.
    EXPECT_EQ(added.find('\n'), report + std::strlen(c.report) - 1) << "on the first line";
    EXPECT_EQ(added.substr(report), err.substr(err.find(c.report))) << "standard error has it too";

    const TraceReport traces = readTraceReport(added);
    ASSERT_FALSE(traces.threads.empty()) << added;
    EXPECT_EQ(traces.threads.size(), static_cast<std::size_t>(threads)) << added;
    EXPECT_EQ(traces.counted, threads);
    // The bound is 1 s for the other threads; the rest is margin for the
    // failing thread's own trace on a loaded machine.
    EXPECT_LT(traces.milliseconds, 1500);

    const auto& [firstTid, first] = traces.threads.front();
    EXPECT_EQ(first.name, "probe-failing");
    EXPECT_TRUE(first.failing);
    std::map<std::string, const ThreadTrace*> byName;
    for (const auto& [tid, trace] : traces.threads) {
      SCOPED_TRACE(trace.name);
      // Compares addresses, so exactly the first entry of the report may be marked as failing.
      EXPECT_EQ(trace.failing, &trace == &first);
      // A trace has either frames or a reason for their absence, not both and not neither.
      EXPECT_EQ(trace.missing.empty(), !trace.frames.empty());
      // The report may hold threads the probe did not list. They count towards the total but their
      // names are not checked.
      if (started.count(tid)) {
        EXPECT_EQ(trace.name, started[tid]);
        EXPECT_TRUE(byName.emplace(trace.name, &trace).second) << "traced once";
      }
    }
    ASSERT_EQ(byName.size(), started.size()) << "every thread of the probe is in it";
    for (const char* answered : {"probe-failing", "crash_probe", "probe-waiter", "probe-alloc"}) {
      SCOPED_TRACE(answered);
      const ThreadTrace& trace = *byName[answered];
      EXPECT_EQ(trace.missing, "");
      bool own = false;
      // One frame in the probe's own file is enough, as the frames around it may belong to
      // libraries.
      for (const std::string& f : trace.frames) own = own || f.find("crash_probe+0x") != std::string::npos;
      EXPECT_TRUE(own) << "the trace reaches the thread's own code";
    }
    EXPECT_EQ(byName["probe-blocked"]->missing, "it blocks the trace signal");
    // Six stuck threads at 200 ms each outlast the report's 1 s.
    int waitedOut = 0, cut = 0;
    for (int i = 1; i <= 6; ++i) {
      const std::string& missing = byName["probe-stuck-" + std::to_string(i)]->missing;
      if (missing == "no answer within 200 ms") {
        ++waitedOut;
      } else {
        EXPECT_TRUE(missing.find("the report's time (1 s for all threads) was up") != std::string::npos)
            << missing;
        ++cut;
      }
    }
    // Five waits of 200 ms use up the whole second, so at most five threads can run out their own
    // time and at least one of the six is cut off by the report's limit.
    EXPECT_LE(waitedOut, 5);
    EXPECT_GE(cut, 1);
  }
}

TEST_F(CrashRecords, TheEvaluationServiceWritesTheInformationFile) {
  Child child({HelperPath("crash_probe"), "info"});
  EXPECT_EQ(child.readRest(), "started 1\n");
  EXPECT_EQ(child.wait(), 0);
  EXPECT_EQ(readFile(dir_ / "cache/Zentrivo/1.0-10_crash_info.txt"),
            "(+ x 1)\nassertion failed\n\n");
}

TEST_F(CrashRecords, AnUnusableCacheFolderIsReportedAndTheProgramStarts) {
  // A regular file stands where the folder should be, so creating a folder below it fails whatever
  // the user's rights are. The probe then prints 0 instead of 1 and still ends normally.
  writeFile(dir_ / "cache", "not a folder");
  Child child({HelperPath("crash_probe"), "start"}, true);
  const std::string out = child.readRest();
  EXPECT_EQ(child.wait(), 0);
  EXPECT_EQ(out, "failed to setup crash record files: create folder " + (dir_ / "cache") +
                     "/Zentrivo: Not a directory\nstarted 0\n");
}

}  // namespace
