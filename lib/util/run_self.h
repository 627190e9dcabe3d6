#pragma once
// Starting a further copy of the program.

#include <string>
#include <vector>

#include "util/error.h"

namespace util {

// Starts the program's own executable with the given arguments (after its
// own path), passing on standard input, output and error, the working folder
// and the environment, and nothing else. The arguments go to the new copy as
// they are, never through a shell. The copy runs on independently; it is
// reaped when it ends, so it never lingers as a zombie.
Err RunSelf(const std::vector<std::string>& arguments);

}  // namespace util
