#pragma once
// A folder of the test process's own under /tmp, removed with everything in
// it: tests share /tmp with other test runs.

#include <string>

namespace drawtest {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // Writes the bytes into the file of that name; returns its path.
  std::string write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

}  // namespace drawtest
