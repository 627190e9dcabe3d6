/*
 * Puts the same frame around each file call: the public methods pass a lambda with the real call
 * to run, which lets Before veto it and tells After that it ran. A subclass changes behaviour only
 * through these two hooks, since the calls themselves are not virtual. Callers get a result and
 * errno either way.
 */
#include "util/system_calls.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "util/exclusive_open.h"

namespace util {

const char* SysCallName(SysCall call) {
  switch (call) {
    case SysCall::Open: return "open";
    case SysCall::Write: return "write";
    case SysCall::Read: return "read";
    case SysCall::Fsync: return "fsync";
    case SysCall::Fchmod: return "fchmod";
    case SysCall::Fstat: return "fstat";
    case SysCall::Lstat: return "lstat";
    case SysCall::Readlink: return "readlink";
    case SysCall::Rename: return "rename";
    case SysCall::Link: return "link";
    case SysCall::Unlink: return "unlink";
    case SysCall::Close: return "close";
    case SysCall::Lock: return "lock";
  }
  return "?";
}

// A non-zero code from Before becomes errno and the result is -1; neither f nor After runs then.
// An f that fails still reaches After.
template <class F>
auto SystemCalls::run(SysCall call, F f) -> decltype(f()) {
  if (const int code = Before(call)) {
    errno = code;
    return -1;
  }
  const auto result = f();
  // Saved because After may make calls that change errno; the caller must see the value f left.
  const int code = errno;
  After(call);
  errno = code;
  return result;
}

int SystemCalls::open(const char* path, int flags, mode_t mode) {
  return run(SysCall::Open, [&] { return ::open(path, flags, mode); });
}
ssize_t SystemCalls::write(int fd, const void* data, std::size_t size) {
  return run(SysCall::Write, [&] { return ::write(fd, data, size); });
}
ssize_t SystemCalls::read(int fd, void* data, std::size_t size) {
  return run(SysCall::Read, [&] { return ::read(fd, data, size); });
}
int SystemCalls::fsync(int fd) {
  return run(SysCall::Fsync, [&] { return ::fsync(fd); });
}
int SystemCalls::fchmod(int fd, mode_t mode) {
  return run(SysCall::Fchmod, [&] { return ::fchmod(fd, mode); });
}
int SystemCalls::fstat(int fd, struct stat* st) {
  return run(SysCall::Fstat, [&] { return ::fstat(fd, st); });
}
int SystemCalls::lstat(const char* path, struct stat* st) {
  return run(SysCall::Lstat, [&] { return ::lstat(path, st); });
}
ssize_t SystemCalls::readlink(const char* path, char* buffer, std::size_t size) {
  // The target is not zero-terminated; the result is its length in the buffer.
  return run(SysCall::Readlink, [&] { return ::readlink(path, buffer, size); });
}
int SystemCalls::rename(const char* from, const char* to) {
  return run(SysCall::Rename, [&] { return ::rename(from, to); });
}
int SystemCalls::link(const char* from, const char* to) {
  return run(SysCall::Link, [&] { return ::link(from, to); });
}
int SystemCalls::unlink(const char* path) {
  return run(SysCall::Unlink, [&] { return ::unlink(path); });
}
int SystemCalls::close(int fd) {
  // When Before vetoes this call, the descriptor stays open.
  return run(SysCall::Close, [&] { return ::close(fd); });
}
int SystemCalls::lock(int fd) {
  return run(SysCall::Lock, [&] { return exclusive_lock(fd); });
}

SystemCalls& RealSystemCalls() {
  // Built on first use, once even with several threads; it has no data members, so sharing it
  // needs no lock.
  static SystemCalls calls;
  return calls;
}

}  // namespace util
