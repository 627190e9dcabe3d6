/*
 * Reads the program's path from the /proc/self/exe link once, in a static initialiser, and derives
 * the folder from that stored path.
 */
#include "util/executable.h"

#include <filesystem>
#include <system_error>

#include "util/panic.h"

namespace util {

const std::string& ExecutablePath() {
  static const std::string path = [] {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Panics with the system's text if the link cannot be read.
    if (ec) Panic("executable path: " + ec.message());
    return p.string();
  }();
  return path;
}

const std::string& ExecutableDir() {
  static const std::string dir = std::filesystem::path(ExecutablePath()).parent_path().string();
  return dir;
}

}  // namespace util
