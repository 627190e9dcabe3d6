#include "util/file_replace.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <random>
#include <utility>

#include "util/file_names.h"
#include "util/file_read.h"
#include "util/panic.h"
#include "util/system_error.h"

namespace util {

Err WriteAll(SystemCalls& calls, int fd, std::string_view bytes, const std::string& what) {
  while (!bytes.empty()) {
    const ssize_t n = calls.write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return MakeSystemError(what, errno);
    }
    // A write that takes nothing would loop for ever; the disk is full.
    if (n == 0) return MakeSystemError(what, ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return nullptr;
}

namespace {

// CreateNew; `notCreated` tells a failure of the creation itself (the name
// taken, the folder refusing new files) from one of a later step.
Result<File> createNew(SystemCalls& calls, const std::string& path, mode_t mode, bool& notCreated) {
  notCreated = true;
  if (path.find('\0') != std::string::npos) return {File(), MakeSystemError("create " + path, EINVAL)};
  const int fd =
      calls.open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return {File(), MakeSystemError("create " + path, errno)};
  notCreated = false;
  // The umask would change the bits the file must have.
  if (calls.fchmod(fd, mode & 07777) != 0) {
    const int code = errno;
    calls.close(fd);
    calls.unlink(path.c_str());
    return {File(), MakeSystemError("set permissions of " + path, code)};
  }
  return {File(fd, path), nullptr};
}

}  // namespace

Result<File> CreateNew(SystemCalls& calls, const std::string& path, mode_t mode) {
  bool notCreated = false;
  return createNew(calls, path, mode, notCreated);
}

namespace {

// Closes through the seam; the File no longer owns the descriptor.
void closeQuietly(SystemCalls& calls, File& file) {
  if (!file.IsOpen()) return;
  calls.close(file.Release());
}

}  // namespace

Result<File> WriteNew(SystemCalls& calls, const std::string& path, mode_t mode,
                      std::string_view bytes) {
  Result<File> made = CreateNew(calls, path, mode);
  if (made.err) return made;
  Err err = WriteAll(calls, made.value.Fd(), bytes, "write " + path);
  if (!err && calls.fsync(made.value.Fd()) != 0) err = MakeSystemError("fsync " + path, errno);
  if (err) {
    closeQuietly(calls, made.value);
    calls.unlink(path.c_str());
    return {File(), err};
  }
  return made;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Result<std::string> ResolveLinks(SystemCalls& calls, const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat st;
    if (calls.lstat(p.c_str(), &st) != 0) {
      if (errno == ENOENT) return {p, nullptr};
      return {{}, MakeSystemError("look up " + p, errno)};
    }
    if (!S_ISLNK(st.st_mode)) return {p, nullptr};
    std::string target(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 4096, '\0');
    const ssize_t n = calls.readlink(p.c_str(), target.data(), target.size());
    if (n < 0) return {{}, MakeSystemError("read link " + p, errno)};
    if (static_cast<std::size_t>(n) >= target.size()) continue;  // grew meanwhile: read again
    target.resize(static_cast<std::size_t>(n));
    p = target.starts_with('/') ? target : FolderOf(p) + "/" + target;
  }
  return {{}, MakeSystemError("look up " + path, ELOOP)};
}

std::string TextAfterPath(const std::string& path, const Err& err) {
  if (const auto refused = FindCause<ReplaceRefused>(err); refused && refused->Path == path) {
    return refused->Why;
  }
  return err->Error();
}

FileId IdOf(const struct stat& st) {
  return {st.st_dev, st.st_ino};
}

namespace {

std::string randomSuffix() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string s(kTemporaryRandomSize, 'a');
  for (char& c : s) c = kTemporaryLetters[random() % kTemporaryLetters.size()];
  return s;
}

Err syncFolder(SystemCalls& calls, const std::string& folder) {
  const int fd = calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return MakeSystemError("open folder " + folder, errno);
  Err err;
  if (calls.fsync(fd) != 0) err = MakeSystemError("fsync folder " + folder, errno);
  calls.close(fd);
  return err;
}

// The name may be replaced only while it names a regular file, or nothing
// (through a link, the file is made where it points); with an expected
// file, only while it names that file. The permission bits of the file
// replaced, when there is one, go to *mode.
Err checkTarget(SystemCalls& calls, const std::string& path, const std::string& target,
                const std::optional<FileId>& expected, bool fresh, mode_t* mode = nullptr) {
  const auto moved = [&] {
    return std::make_shared<ReplaceRefused>(
        path,
        "the name no longer names the file that was opened (it was moved, replaced or removed)");
  };
  struct stat st;
  if (calls.lstat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) return MakeSystemError("look up " + target, errno);
    if (expected) return moved();
    return nullptr;
  }
  if (fresh) return MakeSystemError("create " + target, EEXIST);
  if (!S_ISREG(st.st_mode)) {
    return std::make_shared<ReplaceRefused>(target, NotRegularFile(st.st_mode)->Error());
  }
  if (expected && IdOf(st) != *expected) return moved();
  if (mode) *mode = st.st_mode & 0777;
  return nullptr;
}

// Whether the name still names the open file: a sweep of another copy may
// have removed it before the lock was taken.
bool stillNamed(SystemCalls& calls, int fd, const std::string& path) {
  struct stat held, named;
  return calls.fstat(fd, &held) == 0 && calls.lstat(path.c_str(), &named) == 0 &&
         IdOf(held) == IdOf(named);
}

// A new temporary file in the folder, locked when asked; a name that is
// taken, or lost to a sweep before the lock, is given up for another.
Result<File> createTemporary(SystemCalls& calls, const std::string& folder,
                             const std::string& name, const ReplaceOptions& options,
                             std::string& path) {
  const std::size_t nameMax = NameMax(folder);
  Result<File> temp;
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = folder + "/" + TemporaryName(name, randomSuffix(), nameMax);
    bool notCreated = false;
    temp = createNew(calls, path, options.mode, notCreated);
    if (temp.err) {
      const auto sys = FindCause<SystemError>(temp.err);
      if (sys && sys->Code() == EEXIST) continue;
      if (notCreated) temp.err = std::make_shared<NewFileNotMade>(folder, temp.err);
      return temp;
    }
    if (!options.lock) return temp;
    if (calls.lock(temp.value.Fd()) != 0) {
      const int code = errno;
      if (options.lockMayFail && (code == ENOLCK || code == EOPNOTSUPP)) return temp;
      closeQuietly(calls, temp.value);
      // Held by a sweep that is about to remove it.
      if (code == EAGAIN || code == EACCES) continue;
      calls.unlink(path.c_str());
      return {File(), MakeSystemError("lock " + path, code)};
    }
    if (stillNamed(calls, temp.value.Fd(), path)) return temp;
    closeQuietly(calls, temp.value);
  }
  if (!temp.err) temp = {File(), MakeSystemError("create " + path, EEXIST)};
  return temp;
}

}  // namespace

Replacement::Replacement(Replacement&& other) noexcept
    : calls_(std::exchange(other.calls_, nullptr)),
      path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      expected_(other.expected_),
      fresh_(other.fresh_),
      file_(std::move(other.file_)) {}

Replacement& Replacement::operator=(Replacement&& other) noexcept {
  if (this != &other) {
    discard();
    calls_ = std::exchange(other.calls_, nullptr);
    path_ = std::move(other.path_);
    target_ = std::move(other.target_);
    temporary_ = std::move(other.temporary_);
    expected_ = other.expected_;
    fresh_ = other.fresh_;
    file_ = std::move(other.file_);
  }
  return *this;
}

Replacement::~Replacement() {
  discard();
}

void Replacement::discard() {
  if (!calls_ || !file_.IsOpen()) return;
  closeQuietly(*calls_, file_);
  calls_->unlink(temporary_.c_str());
}

Result<Replacement> PrepareReplacement(SystemCalls& calls, const std::string& path,
                                       std::string_view bytes, const ReplaceOptions& options) {
  // A fresh name is never followed: a link planted there counts as taken.
  Result<std::string> target = options.fresh ? Result<std::string>{path, nullptr}
                                             : ResolveLinks(calls, path);
  if (target.err) return {{}, target.err};
  // A file replaced keeps its permission bits.
  ReplaceOptions made = options;
  if (Err err =
          checkTarget(calls, path, target.value, options.expected, options.fresh, &made.mode)) {
    return {{}, err};
  }
  Replacement r;
  r.calls_ = &calls;
  r.path_ = path;
  r.target_ = target.value;
  r.expected_ = options.expected;
  r.fresh_ = options.fresh;
  const std::string copied =
      options.temporaryOf.empty() ? BaseName(r.target_) : options.temporaryOf;
  const std::string folder = FolderOf(r.target_);
  Result<File> temp = createTemporary(calls, folder, copied, made, r.temporary_);
  if (temp.err) return {{}, temp.err};
  r.file_ = std::move(temp.value);
  const int fd = r.file_.Fd();
  Err err = WriteAll(calls, fd, bytes, "write " + r.temporary_);
  if (!err && calls.fsync(fd) != 0) err = MakeSystemError("fsync " + r.temporary_, errno);
  if (err) return {{}, err};
  return {std::move(r), nullptr};
}

Replaced Replacement::Commit() {
  Replaced out;
  util::Assert(calls_ && file_.IsOpen(), "invalid usage");
  SystemCalls& calls = *calls_;
  out.err = checkTarget(calls, path_, target_, expected_, fresh_);
  if (!out.err && calls.rename(temporary_.c_str(), target_.c_str()) != 0) {
    out.err = MakeSystemError("rename " + temporary_ + " to " + target_, errno);
  }
  if (out.err) {
    discard();
    return out;
  }
  out.replaced = true;
  out.file = File(file_.Release(), target_);
  out.err = syncFolder(calls, FolderOf(target_));
  return out;
}

Replaced ReplaceFile(SystemCalls& calls, const std::string& path, std::string_view bytes,
                     const ReplaceOptions& options) {
  Result<Replacement> prepared = PrepareReplacement(calls, path, bytes, options);
  if (prepared.err) {
    Replaced out;
    out.err = prepared.err;
    return out;
  }
  return prepared.value.Commit();
}

}  // namespace util
