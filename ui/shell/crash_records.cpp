#include "ui/shell/crash_records.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "qt/callback_entry.h"
#include "qt/user_folders.h"
#include "ui/document/data.h"
#include "ui/eval/eval.h"
#include "ui/shell/crash_report_line.h"
#include "ui/shell/thread_traces.h"
#include "util/system_error.h"

namespace ui {

namespace {

int crashLog = -1;
int crashInfo = -1;
// The thread writing the report; 0 before the first. It keeps the abort that
// follows a report from adding a second one, and a thread that fails while
// another reports from ending the process before the report is whole.
std::atomic<pid_t> reporter{0};

enum class ReportTurn { kThisThread, kAlreadyWritten, kOtherThread };

ReportTurn takeReportTurn() {
  pid_t expected = 0;
  const pid_t self = gettid();
  if (reporter.compare_exchange_strong(expected, self)) return ReportTurn::kThisThread;
  return expected == self ? ReportTurn::kAlreadyWritten : ReportTurn::kOtherThread;
}

// Waits for the report of another thread, which ends the process when it
// is written; bounded, for a report that never ends.
void waitForOtherReport() {
  for (int i = 0; i < 300; ++i) {
    const timespec tick{0, 10'000'000};
    nanosleep(&tick, nullptr);
  }
}

// "2024-06-11T10:22:33Z pid 4242: " before a record's first line, so that
// the records of several crashes in one file can be told apart; it goes to
// the crash log only. The date is worked out here: the C library's
// conversions are not async-signal-safe.
void addStamp(CrashReportLine& line) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long seconds = now.tv_sec;
  long long days = seconds / 86400;
  long long rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Days since 1970-01-01 to a civil date (proleptic Gregorian).
  const long long z = days + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long day = doy - (153 * mp + 2) / 5 + 1;
  const long long month = mp < 10 ? mp + 3 : mp - 9;
  const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  line.Decimal(static_cast<unsigned long>(year), 4) << "-";
  line.Decimal(static_cast<unsigned long>(month), 2) << "-";
  line.Decimal(static_cast<unsigned long>(day), 2) << "T";
  line.Decimal(static_cast<unsigned long>(rest / 3600), 2) << ":";
  line.Decimal(static_cast<unsigned long>(rest / 60 % 60), 2) << ":";
  line.Decimal(static_cast<unsigned long>(rest % 60), 2) << "Z pid ";
  line.Decimal(static_cast<unsigned long>(getpid())) << ": ";
  line.LogOnlySoFar();
}

// ---- The three ways to a fatal end ----

void onFatalError(std::string_view text) {
  // Another thread's report: the abort that follows waits for it.
  if (takeReportTurn() != ReportTurn::kThisThread) return;
  CrashReportLine line(crashLog);
  // The message is on standard error already.
  line.InLogOnly();
  addStamp(line);
  line << "fatal error: " << text;
  line.End();
  WriteThreadTraces(crashLog);
}

[[noreturn]] void onTerminate() {
  if (takeReportTurn() == ReportTurn::kThisThread) {
    CrashReportLine line(crashLog);
    addStamp(line);
    line << "terminate called: ";
    if (std::exception_ptr e = std::current_exception()) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& x) {
        line << x.what();
      } catch (...) {
        line << "unknown exception";
      }
    } else {
      line << "no exception";
    }
    line.End();
    WriteThreadTraces(crashLog);
  }
  std::abort();
}

const char* signalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
  }
  return "signal";
}

void onSignal(int sig, siginfo_t*, void*) {
  switch (takeReportTurn()) {
    case ReportTurn::kThisThread: {
      CrashReportLine line(crashLog);
      addStamp(line);
      line << "fatal signal ";
      line.Decimal(static_cast<unsigned long>(sig)) << " (" << signalName(sig) << ")";
      line.End();
      WriteThreadTraces(crashLog);
      break;
    }
    case ReportTurn::kOtherThread:
      waitForOtherReport();
      break;
    case ReportTurn::kAlreadyWritten:
      break;
  }
  // The signal is blocked in its handler: the default action ends the
  // process once the handler returns.
  signal(sig, SIG_DFL);
  raise(sig);
}

void installHandlers() {
  static char alternateStack[64 * 1024];
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = onSignal;
  // Not reset on the first one: a thread that fails while another writes
  // the report waits for it.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &action, nullptr);
  InstallThreadTraces();
  std::set_terminate(onTerminate);
  qt::SetFatalErrorHook(onFatalError);
}

util::Result<int> openForAppending(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return {-1, util::MakeSystemError("open " + path, errno)};
  return {fd, nullptr};
}

}  // namespace

util::Err setupCrashRecordFiles() {
  const std::string cache = qt::GetUserFolders().Cache;
  if (cache.empty()) return util::MakeError("no cache folder");
  const std::string folder = cache + "/Zentrivo";
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    if (errno != ENOENT || mkdir(cache.c_str(), 0700) != 0 || mkdir(folder.c_str(), 0700) != 0) {
      return util::MakeSystemError("create folder " + folder, errno);
    }
  }
  const std::string stem = folder + "/" + kProgramVersion.String() + "_";
  util::Result<int> log = openForAppending(stem + "crash_log.txt");
  if (log.err) return log.err;
  // The reports keep a descriptor of their own.
  crashLog = fcntl(log.value, F_DUPFD_CLOEXEC, 3);
  close(log.value);
  installHandlers();
  util::Result<int> info = openForAppending(stem + "crash_info.txt");
  if (info.err) return info.err;
  crashInfo = info.value;
  // The evaluation service's records on its way to a fatal stop.
  SetCrashInfoFile(crashInfo);
  return nullptr;
}

void SetupCrashRecords() {
  if (util::Err err = setupCrashRecordFiles()) {
    std::fprintf(stderr, "failed to setup crash record files: %s\n", err->Error().c_str());
  }
}

int CrashInfoFile() {
  return crashInfo;
}

}  // namespace ui
