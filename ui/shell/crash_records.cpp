#include "ui/shell/crash_records.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <boost/stacktrace/safe_dump_to.hpp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "qt/callback_entry.h"
#include "qt/user_folders.h"
#include "ui/document/data.h"
#include "ui/eval/eval.h"
#include "util/system_error.h"

namespace ui {

namespace {

int crashLog = -1;
int crashInfo = -1;
// Set by the first report, so that the abort that follows it adds no second.
std::atomic<bool> reported{false};

// ---- Writing with async-signal-safe calls only ----

void put(int fd, const char* text, std::size_t size) {
  while (fd >= 0 && size > 0) {
    const ssize_t n = write(fd, text, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
}

void put(int fd, std::string_view text) {
  put(fd, text.data(), text.size());
}

void putBoth(std::string_view text) {
  put(STDERR_FILENO, text);
  put(crashLog, text);
}

// Hexadecimal with "0x", into a buffer of at least 19 bytes; the length.
std::size_t hex(std::uintptr_t n, char* out) {
  char digits[16];
  std::size_t k = 0;
  do {
    digits[k++] = "0123456789abcdef"[n & 15];
    n >>= 4;
  } while (n != 0);
  out[0] = '0';
  out[1] = 'x';
  for (std::size_t i = 0; i < k; ++i) out[2 + i] = digits[k - 1 - i];
  return k + 2;
}

std::size_t decimal(unsigned n, char* out) {
  char digits[10];
  std::size_t k = 0;
  do {
    digits[k++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  for (std::size_t i = 0; i < k; ++i) out[i] = digits[k - 1 - i];
  return k;
}

// n in decimal with at least `width` digits; the length.
std::size_t padded(unsigned n, std::size_t width, char* out) {
  char digits[10];
  const std::size_t k = decimal(n, digits);
  std::size_t i = 0;
  for (; i + k < width; ++i) out[i] = '0';
  for (std::size_t j = 0; j < k; ++j) out[i++] = digits[j];
  return i;
}

// "2024-06-11T10:22:33Z pid 4242: " before a record's first line, so that
// the records of several crashes in one file can be told apart. The date is
// worked out here: the C library's conversions are not async-signal-safe.
void putStamp() {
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
  char buffer[64];
  std::size_t n = padded(static_cast<unsigned>(year), 4, buffer);
  const unsigned parts[5] = {static_cast<unsigned>(month), static_cast<unsigned>(day),
                             static_cast<unsigned>(rest / 3600),
                             static_cast<unsigned>(rest / 60 % 60),
                             static_cast<unsigned>(rest % 60)};
  const char separators[5] = {'-', '-', 'T', ':', ':'};
  for (int i = 0; i < 5; ++i) {
    buffer[n++] = separators[i];
    n += padded(parts[i], 2, buffer + n);
  }
  put(crashLog, {buffer, n});
  put(crashLog, "Z pid ");
  put(crashLog, {buffer, decimal(static_cast<unsigned>(getpid()), buffer)});
  put(crashLog, ": ");
}

std::uintptr_t parseHex(const char*& p, const char* end) {
  std::uintptr_t n = 0;
  for (; p < end; ++p) {
    const char c = *p;
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) break;
    n = n * 16 + static_cast<std::uintptr_t>(d);
  }
  return n;
}

// The process's mappings, read at the time of the crash: each address is
// written as a file and an offset in it, which addr2line resolves.
char maps[256 * 1024];
std::size_t mapsSize = 0;

void readMaps() {
  mapsSize = 0;
  const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  for (;;) {
    const ssize_t n = read(fd, maps + mapsSize, sizeof maps - mapsSize);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    mapsSize += static_cast<std::size_t>(n);
  }
  close(fd);
}

// "<file>+0x<offset>" of the mapping that holds the address, if any.
void putModule(std::uintptr_t address) {
  const char* p = maps;
  const char* const end = maps + mapsSize;
  while (p < end) {
    const char* line = p;
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (!eol) eol = end;
    p = eol + 1;
    const char* q = line;
    const std::uintptr_t start = parseHex(q, eol);
    if (q >= eol || *q != '-') continue;
    ++q;
    const std::uintptr_t stop = parseHex(q, eol);
    if (address < start || address >= stop) continue;
    // perms, offset, device, inode, then the path after blanks
    int field = 0;
    std::uintptr_t offset = 0;
    while (q < eol && field < 4) {
      while (q < eol && *q == ' ') ++q;
      if (field == 1) offset = parseHex(q, eol);
      while (q < eol && *q != ' ') ++q;
      ++field;
    }
    while (q < eol && *q == ' ') ++q;
    if (q >= eol) return;
    char buffer[24];
    putBoth(" ");
    put(STDERR_FILENO, q, static_cast<std::size_t>(eol - q));
    put(crashLog, q, static_cast<std::size_t>(eol - q));
    putBoth("+");
    putBoth({buffer, hex(address - start + offset, buffer)});
    return;
  }
}

void putTrace() {
  constexpr std::size_t kMaxFrames = 128;
  static void* frames[kMaxFrames + 1];
  const std::size_t n = boost::stacktrace::safe_dump_to(frames, sizeof frames);
  readMaps();
  putBoth("stack trace of the failing thread (other threads are not traced):\n");
  for (std::size_t i = 0; i < n && frames[i]; ++i) {
    char buffer[24];
    putBoth("#");
    putBoth({buffer, decimal(static_cast<unsigned>(i), buffer)});
    putBoth(" ");
    const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
    putBoth({buffer, hex(address, buffer)});
    putModule(address);
    putBoth("\n");
  }
  putBoth("\n");
}

// ---- The three ways to a fatal end ----

void onFatalError(std::string_view text) {
  if (reported.exchange(true)) return;
  // The message is on standard error already.
  putStamp();
  put(crashLog, "fatal error: ");
  put(crashLog, text);
  put(crashLog, "\n");
  putTrace();
}

[[noreturn]] void onTerminate() {
  if (!reported.exchange(true)) {
    putStamp();
    putBoth("terminate called: ");
    if (std::exception_ptr e = std::current_exception()) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& x) {
        putBoth(x.what());
      } catch (...) {
        putBoth("unknown exception");
      }
    } else {
      putBoth("no exception");
    }
    putBoth("\n");
    putTrace();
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
  if (!reported.exchange(true)) {
    char buffer[16];
    putStamp();
    putBoth("fatal signal ");
    putBoth({buffer, decimal(static_cast<unsigned>(sig), buffer)});
    putBoth(" (");
    putBoth(signalName(sig));
    putBoth(")\n");
    putTrace();
  }
  // The default action ends the process once the handler returns.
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
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &action, nullptr);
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
