#pragma once
// The system calls that write files, behind one seam. Code that must keep a
// file whole whatever happens (the document save, the settings writes)
// makes every call through a SystemCalls, so that tests can fail any one of
// them or stop the process right after it. Each call has the POSIX contract:
// -1 and errno on failure.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace util {

enum class SysCall { Open, Write, Read, Fsync, Fchmod, Fstat, Lstat, Readlink, Rename, Link,
                     Unlink, Close, Lock };

// The call's name, for messages and test logs ("rename").
const char* SysCallName(SysCall call);

class SystemCalls {
 public:
  virtual ~SystemCalls() = default;

  int open(const char* path, int flags, mode_t mode);
  ssize_t write(int fd, const void* data, std::size_t size);
  ssize_t read(int fd, void* data, std::size_t size);
  int fsync(int fd);
  int fchmod(int fd, mode_t mode);
  int fstat(int fd, struct stat* st);
  int lstat(const char* path, struct stat* st);
  ssize_t readlink(const char* path, char* buffer, std::size_t size);
  int rename(const char* from, const char* to);
  int link(const char* from, const char* to);
  int unlink(const char* path);
  int close(int fd);
  // The exclusive lock of ExclusiveOpen on an open descriptor.
  int lock(int fd);

 protected:
  // Called before each call: a non-zero error number makes the call fail
  // with it instead of running.
  virtual int Before(SysCall) { return 0; }
  // Called after each call that ran, with errno as the call left it.
  virtual void After(SysCall) {}

 private:
  template <class F>
  auto run(SysCall call, F f) -> decltype(f());
};

// The plain calls, for everything but tests.
SystemCalls& RealSystemCalls();

}  // namespace util
