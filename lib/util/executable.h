#pragma once
// The program's own executable, as the operating system reports it. Found on
// first use (thread-safe) and fixed afterwards; a failure to find it is a
// programming error, since nothing can start without it.

#include <string>

namespace util {

// The full path of the running executable.
const std::string& ExecutablePath();
// Its folder: the path without its last element.
const std::string& ExecutableDir();

}  // namespace util
