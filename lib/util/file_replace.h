#pragma once
// Writing a file so that it is never seen half written: the bytes go to a
// new file beside it, reach the disk, and the new file then takes the
// name in one rename. A crash at any moment leaves the old file or the
// new one, whole. Every call goes through the SystemCalls seam.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "util/error.h"
#include "util/file.h"
#include "util/system_calls.h"

namespace util {

// Writes every byte, through short writes and interrupted calls; the
// error carries the system's message after "what".
Err WriteAll(SystemCalls& calls, int fd, std::string_view bytes, const std::string& what);

// A new file at the path, open for reading and writing, with exactly the
// permission bits given (whatever the umask): never an existing file, and
// never through a symbolic link planted at the name (EEXIST, ELOOP).
Result<File> CreateNew(SystemCalls& calls, const std::string& path, mode_t mode);

// CreateNew, then the bytes, then fsync; on failure the file is removed.
Result<File> WriteNew(SystemCalls& calls, const std::string& path, mode_t mode,
                      std::string_view bytes);

// The file a path names once its symbolic links are followed (up to 40);
// a missing file at the end is named as it stands.
Result<std::string> ResolveLinks(SystemCalls& calls, const std::string& path);

// The folder of a path ("." for a bare name) and its last element.
std::string FolderOf(const std::string& path);
std::string BaseName(const std::string& path);

struct ReplaceOptions {
  mode_t mode = 0600;
  // Take the lock of ExclusiveOpen on the new file before it takes the name.
  bool lock = false;
};

struct Replaced {
  // The new file, open, when it took the name.
  File file;
  // Whether the name now holds the new bytes.
  bool replaced = false;
  // A failure before the rename (nothing changed, no temporary left), or of
  // the folder's fsync after it (replaced, but perhaps not yet on disk).
  Err err;
};

// Replaces the file at path (the target of a symbolic link, which stays a
// link) by one holding the bytes, made in the target's folder.
Replaced ReplaceFile(SystemCalls& calls, const std::string& path, std::string_view bytes,
                     const ReplaceOptions& options);

}  // namespace util
