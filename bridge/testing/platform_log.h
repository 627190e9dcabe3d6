#pragma once
// The lines that the library's stand-ins for the desktop's display services
// log in the category "varnel.platform", captured while an instance lives.

#include <memory>
#include <string>
#include <vector>

namespace varnel_testing {

class PlatformLog {
 public:
  PlatformLog();  // enables the category and starts capturing
  ~PlatformLog();
  PlatformLog(const PlatformLog&) = delete;
  PlatformLog& operator=(const PlatformLog&) = delete;

  std::vector<std::string> lines() const;
  void clear();
};

}  // namespace varnel_testing
