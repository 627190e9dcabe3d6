/*
 * Reads an open descriptor whole into memory once fstat has shown a regular file within the limit.
 * The size from fstat is only a first guess: the loop goes on until pread reports the end, and the
 * limit is tested again on what was really read.
 */
#include "util/file_read.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include "util/system_error.h"

namespace util {

const char* FileKind(unsigned mode) {
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a file";
}

Err NotRegularFile(unsigned mode) {
  return MakeError(std::string("Not a regular file (") + FileKind(mode) + ")");
}

namespace {

Err tooLarge(std::size_t limit) {
  constexpr std::size_t kMiB = 1024 * 1024;
  // 67108864 gives "64 MiB", 1000 gives "1000 bytes".
  const std::string size = limit % kMiB == 0 ? std::to_string(limit / kMiB) + " MiB"
                                             : std::to_string(limit) + " bytes";
  return MakeError("File is larger than " + size);
}

}  // namespace

Result<std::string> ReadRegularFile(int fd, std::size_t limit) {
  struct stat st;
  if (fstat(fd, &st) != 0) return {{}, MakeError(SystemErrorText(errno))};
  if (!S_ISREG(st.st_mode)) {
    return {{}, NotRegularFile(st.st_mode)};
  }
  if (static_cast<unsigned long long>(st.st_size) > limit) return {{}, tooLarge(limit)};
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t have = 0;
  // The file may change size while it is read: read to its end, up to the limit.
  for (;;) {
    if (have == bytes.size()) {
      // Growing only from a size within the limit keeps the buffer below limit + 64 KiB, however
      // fast the file grows.
      if (bytes.size() > limit) return {{}, tooLarge(limit)};
      bytes.resize(bytes.size() + 64 * 1024);
    }
    // Reads at its own offset, so the descriptor's position neither matters nor moves.
    const ssize_t n = pread(fd, bytes.data() + have, bytes.size() - have, static_cast<off_t>(have));
    if (n < 0) {
      if (errno == EINTR) continue;
      return {{}, MakeError(SystemErrorText(errno))};
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  // The last growth may reach past the limit: with a limit of 100, a file grown to 102 bytes ends
  // here.
  if (have > limit) return {{}, tooLarge(limit)};
  bytes.resize(have);
  return {std::move(bytes), nullptr};
}

}  // namespace util
