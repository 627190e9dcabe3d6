#include "util/file_replace.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <random>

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

Result<File> CreateNew(SystemCalls& calls, const std::string& path, mode_t mode) {
  if (path.find('\0') != std::string::npos) return {File(), MakeSystemError("create " + path, EINVAL)};
  const int fd =
      calls.open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return {File(), MakeSystemError("create " + path, errno)};
  // The umask would change the bits the file must have.
  if (calls.fchmod(fd, mode & 07777) != 0) {
    const int code = errno;
    calls.close(fd);
    calls.unlink(path.c_str());
    return {File(), MakeSystemError("set permissions of " + path, code)};
  }
  return {File(fd, path), nullptr};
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

namespace {

std::string randomSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string s(8, 'a');
  for (char& c : s) c = kLetters[random() % (sizeof kLetters - 1)];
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

}  // namespace

Replaced ReplaceFile(SystemCalls& calls, const std::string& path, std::string_view bytes,
                     const ReplaceOptions& options) {
  Replaced out;
  Result<std::string> target = ResolveLinks(calls, path);
  if (target.err) {
    out.err = target.err;
    return out;
  }
  const std::string folder = FolderOf(target.value);
  const std::string stem = folder + "/." + BaseName(target.value) + ".";

  // A new name on every clash; the temporary is never an existing file.
  Result<File> temp;
  std::string tempPath;
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = stem + randomSuffix() + ".tmp";
    temp = CreateNew(calls, tempPath, options.mode);
    const auto sys = FindCause<SystemError>(temp.err);
    if (!sys || sys->Code() != EEXIST) break;
  }
  if (temp.err) {
    out.err = temp.err;
    return out;
  }
  const int fd = temp.value.Fd();
  Err err = WriteAll(calls, fd, bytes, "write " + tempPath);
  if (!err && calls.fsync(fd) != 0) err = MakeSystemError("fsync " + tempPath, errno);
  // Locked before it takes the name: no other copy can open the document in
  // between.
  if (!err && options.lock && calls.lock(fd) != 0) err = MakeSystemError("lock " + tempPath, errno);
  if (!err && calls.rename(tempPath.c_str(), target.value.c_str()) != 0) {
    err = MakeSystemError("rename " + tempPath + " to " + target.value, errno);
  }
  if (err) {
    closeQuietly(calls, temp.value);
    calls.unlink(tempPath.c_str());
    out.err = err;
    return out;
  }
  out.replaced = true;
  out.file = File(temp.value.Release(), target.value);
  out.err = syncFolder(calls, folder);
  return out;
}

}  // namespace util
