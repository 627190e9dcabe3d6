/*
 * Makes a uniquely named folder under /tmp, writes files into it, and deletes the whole tree when
 * the object goes.
 */
#include "support/temp_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace drawtest {

TempFolder::TempFolder() {
  std::string pattern = "/tmp/qt_drawing_" + std::to_string(getpid()) + "_XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The overload with an error code reports failure without throwing, which a destructor must not
  // do.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::write(const std::string& name, const std::string& bytes) const {
  const std::string path = path_ + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Also catches a file that could not be opened, since the stream stays failed.
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

}  // namespace drawtest
