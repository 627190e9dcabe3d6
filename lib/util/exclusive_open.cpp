#include "util/exclusive_open.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "util/system_error.h"
#include "util/utf8.h"

namespace {

// Said when the lock is taken: the system's own text for it ("Resource
// temporarily unavailable") does not tell the user what happened.
constexpr const char* kInUse = "File is already open in this or another program";

// An open-file-description lock belongs to one open of the file, not to the
// process, so a second open in this same process conflicts as well; it goes
// when the descriptor is closed.
bool lockWhole(int fd) {
  struct flock lock;
  std::memset(&lock, 0, sizeof lock);
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// A save replaces the file under its name (the new file locked before the
// rename). An open that got the old file just before, and locks it after
// the saving copy let it go, holds a file that is no longer the document:
// it must look again.
bool stillNamed(int fd, const char* path) {
  struct stat held, named;
  return fstat(fd, &held) == 0 && stat(path, &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// Opening never waits: a FIFO or a device must not hold the caller up.
// The descriptor is blocking again once open.
int openNow(const char* path) {
  const int fd = open(path, O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd >= 0) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  return fd;
}

}  // namespace

extern "C" int exclusive_lock(int fd) {
  return lockWhole(fd) ? 0 : -1;
}

extern "C" int exclusive_open(const char* path, char* message, size_t size) {
  int code = EILSEQ;
  if (util::ValidUtf8(path)) {
    for (int attempt = 0;; ++attempt) {
      const int fd = openNow(path);
      if (fd < 0) {
        code = errno;
        break;
      }
      if (lockWhole(fd)) {
        if (stillNamed(fd, path)) return fd;
        close(fd);
        // Replaced meanwhile: the new file is locked by whoever saved it,
        // unless it was replaced again and again.
        if (attempt < 100) continue;
        code = EAGAIN;
      } else {
        code = errno;
        close(fd);
      }
      if (code == EAGAIN || code == EACCES) {
        util::WriteMessage(message, size, kInUse);
        return -1;
      }
      break;
    }
  }
  util::WriteMessage(message, size, util::SystemErrorText(code));
  return -1;
}
