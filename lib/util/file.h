#pragma once
// Files of documents: creation that keeps existing content, and the
// exclusive open held for as long as a document is open.

#include <string>
#include <string_view>
#include <utility>

#include "util/error.h"

namespace util {

// An open file that owns its descriptor and carries its path as its name;
// closing it (or destroying it) closes the descriptor and so releases the
// exclusive lock.
class File {
 public:
  File() = default;
  File(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  int Fd() const { return fd_; }
  const std::string& Name() const { return name_; }
  bool IsOpen() const { return fd_ >= 0; }
  Err Close();
  // Gives up the descriptor without closing it.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
  std::string name_;
};

// Makes sure the file exists (permission bits 0666 before the umask); an
// existing file is left as it is.
Err Create(std::string_view path);

// Opens an existing file exclusively. Every failure (missing file, a file
// already open in this or another copy, denied access, a path that is not
// UTF-8) is an error with the system's message.
Result<File> ExclusiveOpen(std::string_view path);

}  // namespace util
