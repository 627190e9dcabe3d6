#pragma once
// Writing a file so that it is never seen half written: the bytes go to a
// new file beside it, reach the disk, and the new file then takes the
// name in one rename. A crash at any moment leaves the old file or the
// new one, whole. Only a regular file, or a name that names nothing yet, is
// ever replaced; a symbolic link is followed, also to a file that does not
// exist yet, which is then made where the link points. Every call goes
// through the SystemCalls seam.

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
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

// A replace refused before anything was written, for what the name holds
// (or no longer holds): "replace <path>: <why>".
class ReplaceRefused final : public Failure {
 public:
  ReplaceRefused(std::string path, std::string why) : Path(std::move(path)), Why(std::move(why)) {}
  std::string Error() const override { return "replace " + Path + ": " + Why; }

  const std::string Path;
  const std::string Why;
};

// The new file beside the target could not be created: the folder may not
// allow new files (or has no room for one). Its text is the cause's, which
// names the temporary file.
class NewFileNotMade final : public Failure {
 public:
  NewFileNotMade(std::string folder, Err cause)
      : Folder(std::move(folder)), cause_(std::move(cause)) {}
  std::string Error() const override { return cause_->Error(); }
  Err Cause() const override { return cause_; }

  const std::string Folder;

 private:
  Err cause_;
};

// The text of err for a message that names path itself: a refused replace
// of that very path gives its reason alone, so that the path stands once.
std::string TextAfterPath(const std::string& path, const Err& err);

// A file whatever its names: its device and inode.
struct FileId {
  dev_t Device = 0;
  ino_t Inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};
FileId IdOf(const struct stat& st);

struct ReplaceOptions {
  // The permission bits of a file that is made new; a file that is replaced
  // keeps its own.
  mode_t mode = 0600;
  // The lock of ExclusiveOpen on the new file from the moment it exists:
  // no other copy takes it for debris, nor opens the document between the
  // rename and the end of the save.
  bool lock = false;
  // Where the file system takes no locks (ENOLCK, EOPNOTSUPP), the file is
  // written unlocked instead of refused: a sweep keeps what it cannot lock.
  bool lockMayFail = false;
  // The file that the name must still name (a document's held file): a name
  // that names another file now, or nothing, is refused.
  std::optional<FileId> expected = std::nullopt;
  // The name must name nothing yet, not even a link (a new backup): EEXIST
  // otherwise.
  bool fresh = false;
  // The name that the temporary copies: the target's own by default; files
  // made for a document all copy the document's, so that one sweep finds
  // whatever a killed save left.
  std::string temporaryOf = {};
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

// The new bytes on disk in a temporary file beside the file to replace,
// not yet in its place; one that is dropped without Commit is removed.
class Replacement {
 public:
  Replacement() = default;
  Replacement(Replacement&& other) noexcept;
  Replacement& operator=(Replacement&& other) noexcept;
  ~Replacement();

  // The file whose name the new one takes (the target of a symbolic link).
  const std::string& Target() const { return target_; }
  // Checks the name once more and renames the new file over it. Once only.
  Replaced Commit();

 private:
  friend Result<Replacement> PrepareReplacement(SystemCalls&, const std::string&,
                                                std::string_view, const ReplaceOptions&);
  void discard();

  SystemCalls* calls_ = nullptr;
  std::string path_, target_, temporary_;
  std::optional<FileId> expected_;
  bool fresh_ = false;
  File file_;
};

// Makes the temporary file for a replacement of path; refuses a target that
// is not a regular file, and one that is not the expected file (both as
// ReplaceRefused). A failure to create the temporary file is a
// NewFileNotMade.
Result<Replacement> PrepareReplacement(SystemCalls& calls, const std::string& path,
                                       std::string_view bytes, const ReplaceOptions& options);

// PrepareReplacement, then Commit.
Replaced ReplaceFile(SystemCalls& calls, const std::string& path, std::string_view bytes,
                     const ReplaceOptions& options);

}  // namespace util
