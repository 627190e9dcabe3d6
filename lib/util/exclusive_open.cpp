#include "util/exclusive_open.h"

#include <errno.h>
#include <fcntl.h>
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

}  // namespace

extern "C" int exclusive_open(const char* path, char* message, size_t size) {
  int code = EILSEQ;
  if (util::ValidUtf8(path)) {
    const int fd = open(path, O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) {
      if (lockWhole(fd)) return fd;
      code = errno;
      close(fd);
      if (code == EAGAIN || code == EACCES) {
        util::WriteMessage(message, size, kInUse);
        return -1;
      }
    } else {
      code = errno;
    }
  }
  util::WriteMessage(message, size, util::SystemErrorText(code));
  return -1;
}
