#pragma once
// Reading a whole file that the user named or that another program may have
// replaced: only a regular file, and only up to a size, so that a folder, a
// FIFO (whose read would wait for ever) or a device is refused at once.

#include <cstddef>
#include <string>

#include "util/error.h"

namespace util {

// What kind of file a mode is: "a folder", "a FIFO", "a device", "a socket",
// "a symbolic link", or "a regular file".
const char* FileKind(unsigned mode);

// "Not a regular file (a FIFO)" and the like, for a file of that mode.
Err NotRegularFile(unsigned mode);

// Every byte of the open file, read from its start. Errors: "Not a regular
// file (a FIFO)", "File is larger than 64 MiB", and the system's message of
// a failed read.
Result<std::string> ReadRegularFile(int fd, std::size_t limit);

}  // namespace util
