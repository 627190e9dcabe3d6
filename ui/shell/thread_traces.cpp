#include "ui/shell/thread_traces.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <boost/stacktrace/safe_dump_to.hpp>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "ui/shell/crash_report_line.h"

namespace ui {

namespace {

constexpr long long kThreadAnswerNs = 200'000'000;
constexpr long long kAllAnswersNs = 1'000'000'000;
constexpr std::size_t kMaxTraceFrames = 128;

// The signal a thread is asked for its frames with; 0 before installing.
// glibc keeps the first real-time signals for itself (SIGRTMIN is above
// them); the toolkit and the sanitizers use none.
int traceSignal = 0;

// The request to the thread asked for its frames: a number, counted up for
// each request, above two bits of its phase. The asked thread takes it from
// "asked" to "copying" and then "done"; the report takes it back from
// "asked" to "idle" when the thread did not answer in time, so an answer
// that comes late never lands in another thread's trace.
enum : std::uint32_t { kTraceIdle = 0, kTraceAsked = 1, kTraceCopying = 2, kTraceDone = 3 };
constexpr std::uint32_t kTracePhase = 3;
std::atomic<std::uint32_t> traceRequest{kTraceIdle};
std::atomic<pid_t> tracedThread{0};
void* answeredFrames[kMaxTraceFrames + 1];
// The frames of the failing thread.
void* failingFrames[kMaxTraceFrames + 1];

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

long long monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::uint32_t* traceRequestWord() {
  return reinterpret_cast<std::uint32_t*>(&traceRequest);
}

// Sleeps while the request is `seen`, for at most ns.
void waitForTraceAnswer(std::uint32_t seen, long long ns) {
  const timespec wait{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
  syscall(SYS_futex, traceRequestWord(), FUTEX_WAIT_PRIVATE, seen, &wait, nullptr, 0);
}

void onTraceSignal(int, siginfo_t*, void*) {
  const int savedErrno = errno;
  const std::uint32_t asked = traceRequest.load(std::memory_order_acquire);
  if ((asked & kTracePhase) == kTraceAsked && tracedThread.load(std::memory_order_relaxed) == gettid()) {
    // Its own stack holds the frames while they are gathered; the shared
    // buffer is written only while the request is still this one.
    void* frames[kMaxTraceFrames + 1];
    // Without this handler: the trace starts at the signal's return.
    const std::size_t n = boost::stacktrace::safe_dump_to(1, frames, sizeof frames);
    std::uint32_t expected = asked;
    if (traceRequest.compare_exchange_strong(expected, (asked & ~kTracePhase) | kTraceCopying,
                                             std::memory_order_acq_rel)) {
      std::memcpy(answeredFrames, frames, n * sizeof frames[0]);
      answeredFrames[n == 0 ? 0 : n - 1] = nullptr;
      traceRequest.store((asked & ~kTracePhase) | kTraceDone, std::memory_order_release);
      syscall(SYS_futex, traceRequestWord(), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
    }
  }
  errno = savedErrno;
}

// ---- Files and offsets of the addresses ----

std::uintptr_t parseMapsHex(const char*& p, const char* end) {
  std::uintptr_t n = 0;
  for (; p < end; ++p) {
    const char c = *p;
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) break;
    n = n * 16 + static_cast<std::uintptr_t>(d);
  }
  return n;
}

// The process's mappings, read at the time of the report: each address is
// written as a file and an offset in it, which addr2line resolves.
char mapsText[256 * 1024];
std::size_t mapsSize = 0;

void readMaps() {
  mapsSize = 0;
  const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  for (;;) {
    const ssize_t n = read(fd, mapsText + mapsSize, sizeof mapsText - mapsSize);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    mapsSize += static_cast<std::size_t>(n);
  }
  close(fd);
}

// " <file>+0x<offset>" of the mapping that holds the address, if any.
void addModule(CrashReportLine& line, std::uintptr_t address) {
  const char* p = mapsText;
  const char* const end = mapsText + mapsSize;
  while (p < end) {
    const char* q = p;
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (!eol) eol = end;
    p = eol + 1;
    const std::uintptr_t start = parseMapsHex(q, eol);
    if (q >= eol || *q != '-') continue;
    ++q;
    const std::uintptr_t stop = parseMapsHex(q, eol);
    if (address < start || address >= stop) continue;
    // perms, offset, device, inode, then the path after blanks
    int field = 0;
    std::uintptr_t offset = 0;
    while (q < eol && field < 4) {
      while (q < eol && *q == ' ') ++q;
      if (field == 1) offset = parseMapsHex(q, eol);
      while (q < eol && *q != ' ') ++q;
      ++field;
    }
    while (q < eol && *q == ' ') ++q;
    if (q >= eol) return;
    line << " " << std::string_view(q, static_cast<std::size_t>(eol - q)) << "+";
    line.Hex(address - start + offset);
    return;
  }
}

// One line a frame, up to the first empty one, then an empty line.
void writeFrames(int log, void* const* frames) {
  for (std::size_t i = 0; i < kMaxTraceFrames && frames[i]; ++i) {
    CrashReportLine line(log);
    const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
    line << "#";
    line.Decimal(i) << " ";
    line.Hex(address);
    addModule(line, address);
    line.End();
  }
  CrashReportLine(log).End();
}

// ---- The threads ----

// Reads the whole of a small file under /proc/self/task/<tid>/ into the
// buffer, ended by a zero; its length, or -1.
ssize_t readTaskFile(pid_t tid, const char* name, char* buffer, std::size_t size) {
  char path[64] = "/proc/self/task/";
  std::size_t n = std::strlen(path);
  char digits[16];
  std::size_t k = 0;
  for (unsigned long t = static_cast<unsigned long>(tid); t != 0 || k == 0; t /= 10) {
    digits[k++] = static_cast<char>('0' + t % 10);
  }
  while (k > 0) path[n++] = digits[--k];
  path[n++] = '/';
  for (const char* c = name; *c && n + 1 < sizeof path; ++c) path[n++] = *c;
  path[n] = 0;
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  std::size_t got = 0;
  for (;;) {
    const ssize_t r = read(fd, buffer + got, size - 1 - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  close(fd);
  buffer[got] = 0;
  return static_cast<ssize_t>(got);
}

// 'thread <tid> "<name>"', the name as the thread set it ("?" when it could
// not be read).
void addThreadHeading(CrashReportLine& line, pid_t tid) {
  char name[32];
  ssize_t n = readTaskFile(tid, "comm", name, sizeof name);
  while (n > 0 && name[n - 1] == '\n') --n;
  line << "thread ";
  line.Decimal(static_cast<unsigned long>(tid)) << " \"";
  line << (n > 0 ? std::string_view(name, static_cast<std::size_t>(n)) : std::string_view("?")) << "\"";
}

// Whether the thread's mask of blocked signals holds the trace signal.
bool blocksTraceSignal(pid_t tid) {
  static char status[8192];
  if (readTaskFile(tid, "status", status, sizeof status) <= 0) return false;
  const char* found = std::strstr(status, "\nSigBlk:");
  if (!found) return false;
  const char* p = found + 8;
  while (*p == ' ' || *p == '\t') ++p;
  const char* const end = p + std::strlen(p);
  const std::uintptr_t mask = parseMapsHex(p, end);
  return traceSignal - 1 < 64 && (mask >> (traceSignal - 1) & 1) != 0;
}

bool taskExists(pid_t tid) {
  char name[32];
  return readTaskFile(tid, "comm", name, sizeof name) >= 0;
}

constexpr const char* kNoAnswer = "no answer";

// Asks the thread for its frames and waits for them until the deadline;
// the reason when they did not come, else nullptr.
const char* askForFrames(pid_t tid, long long deadline) {
  static std::uint32_t requests = 0;
  const std::uint32_t asked = (++requests << 2) | kTraceAsked;
  tracedThread.store(tid, std::memory_order_relaxed);
  traceRequest.store(asked, std::memory_order_release);
  if (syscall(SYS_tgkill, getpid(), tid, traceSignal) != 0) {
    const int error = errno;
    traceRequest.store(kTraceIdle, std::memory_order_release);
    return error == ESRCH ? "it ended meanwhile" : "it could not be signalled";
  }
  for (;;) {
    const std::uint32_t now = traceRequest.load(std::memory_order_acquire);
    if ((now & kTracePhase) == kTraceDone) return nullptr;
    const long long left = deadline - monotonicNs();
    if (left <= 0) break;
    waitForTraceAnswer(now, left);
  }
  std::uint32_t expected = asked;
  if (!traceRequest.compare_exchange_strong(expected, kTraceIdle, std::memory_order_acq_rel)) {
    // It is copying its frames now, a few hundred bytes.
    const long long copied = monotonicNs() + 50'000'000;
    while ((expected & kTracePhase) != kTraceDone) {
      const long long left = copied - monotonicNs();
      if (left <= 0) return kNoAnswer;
      waitForTraceAnswer(expected, left);
      expected = traceRequest.load(std::memory_order_acquire);
    }
    return nullptr;
  }
  if (!taskExists(tid)) return "it ended meanwhile";
  return kNoAnswer;
}

void writeOtherThread(int log, pid_t tid, long long reportDeadline) {
  CrashReportLine line(log);
  addThreadHeading(line, tid);
  const long long now = monotonicNs();
  const char* missing = nullptr;
  if (now >= reportDeadline) {
    missing = "the report's time (1 s for all threads) was up";
  } else if (blocksTraceSignal(tid)) {
    missing = "it blocks the trace signal";
  } else {
    const bool cut = now + kThreadAnswerNs >= reportDeadline;
    missing = askForFrames(tid, cut ? reportDeadline : now + kThreadAnswerNs);
    if (missing == kNoAnswer) {
      missing = cut ? "no answer before the report's time (1 s for all threads) was up"
                    : "no answer within 200 ms";
    }
  }
  if (missing) {
    line << ": no trace, " << missing;
    line.End();
    return;
  }
  line << ":";
  line.End();
  writeFrames(log, answeredFrames);
}

}  // namespace

void InstallThreadTraces() {
  traceSignal = SIGRTMIN + 4;
  struct sigaction action {};
  action.sa_sigaction = onTraceSignal;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(traceSignal, &action, nullptr);
  void* frames[4];
  boost::stacktrace::safe_dump_to(frames, sizeof frames);
}

void WriteThreadTraces(int log) {
  const long long start = monotonicNs();
  const std::size_t n = boost::stacktrace::safe_dump_to(failingFrames, sizeof failingFrames);
  failingFrames[n == 0 ? 0 : n - 1] = nullptr;
  readMaps();
  const pid_t self = gettid();
  {
    CrashReportLine line(log);
    addThreadHeading(line, self);
    line << ", the failing thread:";
    line.End();
  }
  writeFrames(log, failingFrames);

  unsigned long threads = 1;
  const long long reportDeadline = monotonicNs() + kAllAnswersNs;
  const int dir = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    CrashReportLine line(log);
    line << "the other threads are not listed: /proc/self/task cannot be read";
    line.End();
  } else {
    alignas(dirent64) static char entries[4096];
    for (;;) {
      const ssize_t got = getdents64(dir, entries, sizeof entries);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      for (ssize_t at = 0; at < got;) {
        const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
        at += entry->d_reclen;
        pid_t tid = 0;
        const char* c = entry->d_name;
        for (; *c >= '0' && *c <= '9'; ++c) tid = tid * 10 + (*c - '0');
        if (*c != 0 || tid == 0 || tid == self) continue;
        writeOtherThread(log, tid, reportDeadline);
        ++threads;
      }
    }
    close(dir);
  }
  CrashReportLine line(log);
  line << "traces of ";
  line.Decimal(threads) << " threads written in ";
  line.Decimal(static_cast<unsigned long>((monotonicNs() - start) / 1'000'000)) << " ms";
  line.End();
}

}  // namespace ui
