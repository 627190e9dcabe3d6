#pragma once
// A home folder of the test's own: a new empty folder in /tmp, HOME while
// the object lives; HOME is set back and the folder removed with what the
// toolkit wrote there (its file dialogs keep settings in ~/.config).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class TempHome {
 public:
  TempHome() {
    char pattern[] = "/tmp/test_home_XXXXXX";
    EXPECT_NE(mkdtemp(pattern), nullptr);
    path_ = pattern;
    const char* old = getenv("HOME");
    hadHome_ = old != nullptr;
    if (old) oldHome_ = old;
    setenv("HOME", path_.c_str(), 1);
  }
  ~TempHome() {
    if (hadHome_) {
      setenv("HOME", oldHome_.c_str(), 1);
    } else {
      unsetenv("HOME");
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_, oldHome_;
  bool hadHome_ = false;
};
