/*
 * Owns a file descriptor through moves and closing, and turns failures to create or open a file
 * into error values. A descriptor of -1 means closed, which makes Close and the destructor
 * harmless to repeat.
 */
#include "util/file.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "util/exclusive_open.h"
#include "util/system_error.h"

namespace util {

// The source is left at -1, so only one of the two objects closes the descriptor.
File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), name_(std::move(other.name_)) {}

File& File::operator=(File&& other) noexcept {
  // Without this test a self-move would close the file it is meant to keep.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
  }
  return *this;
}

File::~File() {
  Close();
}

Err File::Close() {
  if (fd_ < 0) return nullptr;
  const int fd = std::exchange(fd_, -1);
  // The descriptor is gone even when close reports an error: never retry.
  if (close(fd) != 0) return MakeSystemError("close " + name_, errno);
  return nullptr;
}

namespace {

// A zero byte would silently cut the path short and name another file.
bool hasZeroByte(std::string_view path) {
  return path.find('\0') != std::string_view::npos;
}

}  // namespace

Err Create(std::string_view path) {
  const std::string p(path);
  if (hasZeroByte(path)) return MakeSystemError("open " + p, EINVAL);
  // Neither O_TRUNC nor O_EXCL is given, so an existing file opens with its content intact.
  const int fd = open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return MakeSystemError("open " + p, errno);
  close(fd);
  return nullptr;
}

Result<File> ExclusiveOpen(std::string_view path) {
  const std::string p(path);
  if (hasZeroByte(path)) return {File(), MakeError(SystemErrorText(EINVAL))};
  char message[256] = {};
  const int fd = exclusive_open(p.c_str(), message, sizeof message);
  // On failure exclusive_open has filled message, which becomes the error's whole text.
  if (fd == -1) return {File(), MakeError(message)};
  return {File(fd, p), nullptr};
}

}  // namespace util
