/*
 * Finds leftover temporaries by name, then opens, locks and unlinks them one by one. The status
 * taken at the open is carried in st to the unlink, where the path's current file is compared with
 * it by IdOf. A file that fails a step is passed over without a report.
 */
#include "util/temporary_sweep.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <vector>

#include "util/file_names.h"
#include "util/file_replace.h"

namespace util {

int OpenRegularForSweep(SystemCalls& calls, const std::string& path, struct stat& st) {
  struct stat named;
  if (calls.lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return -1;
  const int fd =
      calls.open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
  if (fd < 0) return -1;
  // Another file may have taken the name between lstat and open, so the opened one must match what
  // lstat saw.
  if (calls.fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || IdOf(st) != IdOf(named)) {
    calls.close(fd);
    return -1;
  }
  return fd;
}

void UnlinkIfStillNamed(SystemCalls& calls, const std::string& path, const struct stat& st) {
  struct stat named;
  if (calls.lstat(path.c_str(), &named) == 0 && IdOf(named) == IdOf(st)) {
    calls.unlink(path.c_str());
  }
}

void SweepTemporaries(SystemCalls& calls, const std::string& folder, std::string_view fileName) {
  const std::size_t nameMax = NameMax(folder);
  // Names are collected first, so that the sweep removes nothing while it reads the folder; a
  // folder that cannot be opened yields none.
  std::vector<std::string> found;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (IsTemporaryOf(entry->d_name, fileName, nameMax)) found.emplace_back(entry->d_name);
    }
    closedir(dir);
  }
  for (const std::string& name : found) {
    const std::string path = folder + "/" + name;
    struct stat st;
    const int fd = OpenRegularForSweep(calls, path, st);
    if (fd < 0) continue;
    // Locked: a running write still needs it. Held until it is gone, so
    // that no write takes it meanwhile.
    if (calls.lock(fd) == 0) UnlinkIfStillNamed(calls, path, st);
    calls.close(fd);
  }
}

}  // namespace util
