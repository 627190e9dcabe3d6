#pragma once
// Which file a name holds, as far as a change goes: replaced (another
// inode), rewritten (another time) or grown. Two writes within one tick of
// the clock still differ when each write makes a new file.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>

namespace ui {

struct FileStamp {
  dev_t Device = 0;
  ino_t Inode = 0;
  std::int64_t ModifiedNs = 0;
  off_t Size = 0;

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

inline FileStamp StampOf(const struct stat& st) {
  return {st.st_dev, st.st_ino,
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
          st.st_size};
}

}  // namespace ui
