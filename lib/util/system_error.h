#pragma once
// Failures reported by the operating system, with texts that are never empty.

#include <cstddef>
#include <string>
#include <string_view>

#include "util/error.h"

namespace util {

// The system's text for an error number, or "error N" when it has none.
std::string SystemErrorText(int code);

// A system failure: "<what>: <system text>", keeping the error number.
class SystemError final : public Failure {
 public:
  SystemError(std::string what, int code);
  std::string Error() const override { return text_; }
  int Code() const { return code_; }

 private:
  std::string text_;
  int code_;
};

Err MakeSystemError(std::string what, int code);

// Writes text into a C buffer of size bytes, terminated, cut at a character
// boundary when it does not fit; nothing for a buffer of size 0.
void WriteMessage(char* buffer, std::size_t size, std::string_view text);

}  // namespace util
